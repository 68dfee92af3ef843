// The sequence of a refresh relation (refresh_relations.h).
#include "transfer/refresh_relations.h"

namespace items {

CDDObject* runRefreshRelation(CAttributeCalculation& calculation, int context, CDDObject* item,
                              const RefreshRelationData& data)
{
    auto* relation = dynamic_cast<CDDRefresh*>(item);
    if (relation == nullptr) return item;
    CTemporaryObjectPool pool;
    ItemCall call(calculation, pool, context);

    // The relation takes ownership and frees any set it held before, so nothing here deletes the
    // new one. insertEntries then fills it through the pointer that getReread lends, which cannot
    // be null after this call.
    relation->setReread(new CDDVariableDefinitionSet());
    insertEntries(call, *relation->getReread(), data.reread);
    relation->setChanged(new CDDVariableDefinitionSet());
    insertEntries(call, *relation->getChanged(), data.changed);
    relation->putAttributesAvailable(true);
    return item;
}

}  // namespace items
