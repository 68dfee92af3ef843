// The entries of a relation's variable set (relation_entries.h).
#include "items/common/relation_entries.h"

namespace items {
namespace {

// The definition an entry stands for at this request; null where the host
// resolves nothing.
const CDDDefinition* entryDefinition(ItemCall& call, const RelationEntry& entry)
{
    CAttributeCalculation& calculation = call.calculation();
    if (entry.member.name == nullptr) return calculation.definition(entry.variable);
    const CStrPP name(entry.member.name);
    CDDCollection* collection = calculation.fetchCollection(call.pool(), call.context(), item_id::profil_par);
    CDDObject* object = calculation.resolveCollectionMember(call.pool(), call.context(), collection, name);
    return object != nullptr ? object->getDefinition() : nullptr;
}

}  // namespace

void insertEntries(ItemCall& call, CDDVariableDefinitionSet& set, std::span<const RelationEntry> entries)
{
    for (const RelationEntry& entry : entries) {
        if (const CDDDefinition* variable = entryDefinition(call, entry)) set.Insert(*variable);
    }
}

}  // namespace items
