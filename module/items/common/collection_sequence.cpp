// The one sequence every collection's calc_X runs: an empty label, then a
// member set handed to the collection before its members are added in order.
#include <memory>

#include "items/common/item_data.h"

namespace items {

CDDObject* runSequence(CAttributeCalculation& calculation, int /*context*/, CDDObject* item,
                       const CollectionData& data)
{
    auto* collection = dynamic_cast<CDDCollection*>(item);
    if (collection == nullptr) return item;
    collection->putLabel(data.label != nullptr ? data.label : "");
    collection->setMemberSet(new CDDMemberSet());
    for (const CollectionMember& source : data.members) {
        const CDDDefinition* definition = calculation.definition(source.item);
        if (definition == nullptr) continue;
        auto member = std::make_unique<CDDMember>(source.name);
        member->putDefinition(*definition);
        member->putDescription(source.description);
        member->putHelp(source.help != nullptr ? source.help : "");
        collection->getMemberSet()->Add(*member, -1, -1);
    }
    collection->putAttributesAvailable(true);
    return item;
}

}  // namespace items
