// The items of the transfer lists, the matrix positions and the relations,
// calculated through a dispatcher against the recording host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/item_fixture.h"

namespace transfer_tests {

using Names = std::vector<std::string>;
using item_tests::text;

inline Names namesOf(const CDDVariableDefinitionSet* set)
{
    Names names;
    if (set == nullptr) return {"<no set>"};
    for (std::size_t i = 0; i < set->getCount(); ++i) names.push_back(set->getAt(i).name().bytes());
    return names;
}

inline Names namesOf(const CDDDefinitionList* list)
{
    Names names;
    if (list == nullptr) return {"<no list>"};
    for (std::size_t i = 0; i < list->getCount(); ++i) names.push_back(list->getAt(i).name().bytes());
    return names;
}

inline Names entryNames(const CDDMenu& menu)
{
    Names names;
    const CDDMenuItemList* list = menu.getMenuItems();
    if (list == nullptr) return {"<no list>"};
    for (std::size_t i = 0; i < list->getCount(); ++i) {
        const CDDMenuItem& entry = list->getAt(i);
        names.push_back(entry.getDefinition() ? entry.getDefinition()->name().bytes() : "<none>");
    }
    return names;
}

class TransferTest : public item_tests::ItemTest {
protected:
    // The item's object as the host hands it in, filled through a dispatcher.
    template <class Object>
    std::unique_ptr<Object> calculated(DDLong id)
    {
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculation.calculateAttributes09(5, object.get()), object.get());
        return object;
    }

    // Forget the host's counts so far.
    void resetCounts()
    {
        host.valueReads.clear();
        host.totalValueReads = 0;
        host.collectionRequests = 0;
        host.memberResolutions = 0;
        host.blockRequests = 0;
    }

    int readsOf(DDLong variable) { return host.valueReads[variable]; }
};

}  // namespace transfer_tests
