// The Analog Input block's items of this test program, and a fixture that
// runs an item's function through a dispatcher on a fresh object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/item_fixture.h"

namespace fb_records {

using Ids = std::vector<DDLong>;
using Names = std::vector<std::string>;

using item_tests::nameOf;

// Scaling, alarm records, simulation, the placeholders and the commands:
// IDs 254 to 336 but for the output unit (258).
inline Ids ownItems()
{
    Ids ids;
    for (DDLong id = item_id::func1_AI_pv_upper_range_value; id <= item_id::write_func1_AI_out_unit_text; ++id)
        if (id != item_id::func1_AI_out_unit) ids.push_back(id);
    return ids;
}

inline Ids ownOfKind(enumDDObjectKind kind)
{
    Ids ids;
    for (DDLong id : ownItems())
        if (isItemOfKind(id, kind)) ids.push_back(id);
    return ids;
}

inline Names namesOf(const CDDDefinitionList* list)
{
    Names names;
    if (list != nullptr)
        for (std::size_t i = 0; i < list->getCount(); ++i) names.push_back(list->getAt(i).name().bytes());
    return names;
}

inline std::vector<DDLong> valuesOf(const CDDType& type)
{
    std::vector<DDLong> values;
    const CDDEnumeratorSet& set = type.enumerators();
    for (std::size_t i = 0; i < set.getCount(); ++i) values.push_back(set.getAt(i).getValue());
    return values;
}

inline std::string description(const CDDType& type, DDLong value)
{
    const CDDEnumeratorSet& set = type.enumerators();
    for (std::size_t i = 0; i < set.getCount(); ++i)
        if (set.getAt(i).getValue() == value) return item_tests::text(set.getAt(i).getDescription());
    return "<none>";
}

class ShareTest : public item_tests::ItemTest {
protected:
    // The item's function through the first dispatcher, on a fresh object.
    template <class Object>
    std::unique_ptr<Object> run(DDLong id)
    {
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculation.calculateAttributes01(5, object.get()), object.get()) << nameOf(id);
        EXPECT_TRUE(object->getAttributesAvailable()) << nameOf(id);
        return object;
    }

    std::unique_ptr<CDDVariable> variable(DDLong id) { return run<CDDVariable>(id); }
};

}  // namespace fb_records
