// The sequence of a unit relation (unit_relations.h).
#include "items/common/unit_relations.h"

namespace items {

// Fills a unit relation from its data in one pass; a null item, like one of another type, fails
// the cast and is returned as it came.
CDDObject* runUnitRelation(CAttributeCalculation& calculation, int context, CDDObject* item,
                           const UnitRelationData& data)
{
    auto* relation = dynamic_cast<CDDUnit*>(item);
    if (relation == nullptr) return item;
    CTemporaryObjectPool pool;
    ItemCall call(calculation, pool, context);

    const DDLong unit = data.chooseUnit != nullptr ? data.chooseUnit(call) : data.unit;
    if (const CDDDefinition* unitVariable = calculation.definition(unit)) relation->putUnit(*unitVariable);

    // Must come first, because insertEntries() fills the set that getReread() returns.
    relation->setReread(new CDDVariableDefinitionSet());
    insertEntries(call, *relation->getReread(), data.reread);
    relation->putAttributesAvailable(true);
    return item;
}

}  // namespace items
