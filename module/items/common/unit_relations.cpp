// The sequence of a unit relation (unit_relations.h).
#include "items/common/unit_relations.h"

namespace items {
namespace {

// The definition a re-read entry stands for at this request; null where the
// host resolves nothing.
const CDDDefinition* rereadDefinition(ItemCall& call, const RereadEntry& entry)
{
    CAttributeCalculation& calculation = call.calculation();
    if (entry.profilParMember == nullptr) return calculation.definition(entry.variable);
    // The collection is asked for anew for every member.
    const CStrPP name(entry.profilParMember);
    CDDCollection* collection = calculation.fetchCollection(call.pool(), call.context(), item_id::profil_par);
    CDDObject* object = calculation.resolveCollectionMember(call.pool(), call.context(), collection, name);
    return object != nullptr ? object->getDefinition() : nullptr;
}

}  // namespace

CDDObject* runUnitRelation(CAttributeCalculation& calculation, int context, CDDObject* item,
                           const UnitRelationData& data)
{
    auto* relation = dynamic_cast<CDDUnit*>(item);
    if (relation == nullptr) return item;
    CTemporaryObjectPool pool;
    ItemCall call(calculation, pool, context);

    const DDLong unit = data.chooseUnit != nullptr ? data.chooseUnit(call) : data.unit;
    if (const CDDDefinition* unitVariable = calculation.definition(unit)) relation->putUnit(*unitVariable);

    relation->setReread(new CDDVariableDefinitionSet());
    for (const RereadEntry& entry : data.reread) {
        if (const CDDDefinition* variable = rereadDefinition(call, entry))
            relation->getReread()->Insert(*variable);
    }
    relation->putAttributesAvailable(true);
    return item;
}

}  // namespace items
