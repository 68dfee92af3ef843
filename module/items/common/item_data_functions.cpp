// The item functions of the DD_DATA lines: each runs the item's data,
// item_data::<name>, through the sequence of its kind.
#include "items/common/block.h"
#include "items/common/command_table.h"
#include "items/common/unit_relations.h"
#include "procedures/method_sequence.h"
#include "transfer/refresh_relations.h"

namespace {

// The sequence of each kind, chosen by the type of its data.
using items::runSequence;

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                       const procedures::MethodData& data)
{
    return procedures::runMethodSequence(calculation, context, item, data);
}

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const items::BlockData& data)
{
    return items::runBlock(calculation, context, item, data);
}

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                       const items::UnitRelationData& data)
{
    return items::runUnitRelation(calculation, context, item, data);
}

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                       const items::RefreshRelationData& data)
{
    return items::runRefreshRelation(calculation, context, item, data);
}

}  // namespace

#define DD_CALC(name)
#define DD_DATA(name)                                                                \
    CDDObject* CAttributeCalculation::calc_##name(int context, CDDObject* item)      \
    {                                                                                \
        return runSequence(*this, context, item, item_data::name);                   \
    }
#define DD_VALID(name)
#define DD_EXEC(name)
#define DD_ENTRY(name)
#define DD_DECLARE(...)
#include "engine/item_functions.inc"
#undef DD_CALC
#undef DD_DATA
#undef DD_VALID
#undef DD_EXEC
#undef DD_ENTRY
#undef DD_DECLARE
