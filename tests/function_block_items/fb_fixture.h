// The Analog Input block's items against the recording host: a fresh object
// per request, and readable views of what the module put on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "items/item_fixture.h"

namespace fb_tests {

using item_tests::CallLog;
using item_tests::text;
using Values = std::vector<DDLong>;

using item_tests::nameOf;
using item_tests::DataItemView;
using item_tests::itemsOf;

template <class Set>
Values valuesOf(const Set& set)
{
    Values values;
    for (std::size_t i = 0; i < set.getCount(); ++i) values.push_back(set.getAt(i).getValue());
    return values;
}

template <class Set>
std::string descriptionOf(const Set& set, DDLong value)
{
    for (std::size_t i = 0; i < set.getCount(); ++i)
        if (set.getAt(i).getValue() == value) return text(set.getAt(i).getDescription());
    return "<none>";
}

inline std::vector<std::string> namesOf(const CDDDefinitionList* list)
{
    std::vector<std::string> names;
    if (list == nullptr) return {"<no list>"};
    for (std::size_t i = 0; i < list->getCount(); ++i) names.push_back(list->getAt(i).getName().bytes());
    return names;
}

// The English part of a multilingual text: up to the first language tag.
inline std::string english(const std::string& multilingual)
{
    const std::size_t tag = multilingual.find("  |");
    return tag == std::string::npos ? multilingual : multilingual.substr(0, tag);
}

class FunctionBlockTest : public item_tests::ItemTest {
protected:
    // The item's function as a dispatcher reaches it, on a fresh object.
    template <class Object>
    std::unique_ptr<Object> run(DDLong id)
    {
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculation.calculateAttributes01(5, object.get()), object.get()) << nameOf(id);
        EXPECT_TRUE(object->getAttributesAvailable()) << nameOf(id);
        return object;
    }

    std::unique_ptr<CDDVariable> variable(DDLong id) { return run<CDDVariable>(id); }

    // The host holds a collection as the module describes it.
    void hostHoldsCollection(DDLong id)
    {
        auto collection = objectFor<CDDCollection>(id);
        calculate(id, collection.get());
        host.collections[id] = std::move(collection);
    }

    bool writable(const CDDVariable& var) const { return var.getHandling(DDHandlingWrite).value_or(false); }
    bool readable(const CDDVariable& var) const { return var.getHandling(DDHandlingRead).value_or(false); }
};

}  // namespace fb_tests
