// The sequence of a refresh relation (refresh_relations.h).
#include "transfer/refresh_relations.h"

namespace items {
namespace {

// The definition an entry stands for at this request; null where the host
// resolves nothing.
const CDDDefinition* entryDefinition(ItemCall& call, const RefreshEntry& entry)
{
    CAttributeCalculation& calculation = call.calculation();
    if (entry.profilParMember == nullptr) return calculation.definition(entry.variable);
    const CStrPP name(entry.profilParMember);
    CDDCollection* collection = calculation.fetchCollection(call.pool(), call.context(), item_id::profil_par);
    CDDObject* object = calculation.resolveCollectionMember(call.pool(), call.context(), collection, name);
    return object != nullptr ? object->getDefinition() : nullptr;
}

}  // namespace

CDDObject* runRefreshRelation(CAttributeCalculation& calculation, int context, CDDObject* item,
                              const RefreshRelationData& data)
{
    auto* relation = dynamic_cast<CDDRefresh*>(item);
    if (relation == nullptr) return item;
    CTemporaryObjectPool pool;
    ItemCall call(calculation, pool, context);

    relation->setReread(new CDDVariableDefinitionSet());
    for (const RefreshEntry& entry : data.reread) {
        if (const CDDDefinition* variable = entryDefinition(call, entry)) relation->getReread()->Insert(*variable);
    }
    relation->setChanged(new CDDVariableDefinitionSet());
    for (const RefreshEntry& entry : data.changed) {
        if (const CDDDefinition* variable = entryDefinition(call, entry)) relation->getChanged()->Insert(*variable);
    }
    relation->putAttributesAvailable(true);
    return item;
}

}  // namespace items
