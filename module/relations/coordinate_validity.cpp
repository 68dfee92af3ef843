// Validity of the linearisation table entry: the count, the page and the
// 31 coordinate pairs apply only to the user-defined characteristic, and
// pair k only while the count is above k.
#include "engine/attribute_calculation.h"
#include "items/transducer_block/characterisation_types.h"
#include "relations/comparison.h"

using relations::valueEquals;
using relations::valueGreater;
using items::transducer::kLinTypeLevelUserDefined;

namespace {

bool isUserTable(CAttributeCalculation& calculation, int context)
{
    CTemporaryObjectPool pool;
    return valueEquals(calculation, pool, context, item_id::trans1_lin_type, kLinTypeLevelUserDefined);
}

// The count is read only when the characteristic is the user table.
bool isPairInUse(CAttributeCalculation& calculation, int context, int pairIndex)
{
    CTemporaryObjectPool pool;
    return valueEquals(calculation, pool, context, item_id::trans1_lin_type, kLinTypeLevelUserDefined) &&
           valueGreater(calculation, pool, context, item_id::trans1_tab_coordinate_number_loc, pairIndex);
}

}  // namespace

bool CAttributeCalculation::valid_trans1_tab_coordinate_number_loc(int context, CDDObject*)
{
    return isUserTable(*this, context);
}

bool CAttributeCalculation::valid_Tab_s_input_table_coordinate(int context, CDDObject*)
{
    return isUserTable(*this, context);
}

// Both variables of pair k share one condition.
#define VALID_COORDINATE_PAIR(k)                                                    \
    bool CAttributeCalculation::valid_trans1_tab_y_value_##k(int context, CDDObject*) \
    {                                                                               \
        return isPairInUse(*this, context, k);                                      \
    }                                                                               \
    bool CAttributeCalculation::valid_trans1_tab_x_value_##k(int context, CDDObject*) \
    {                                                                               \
        return isPairInUse(*this, context, k);                                      \
    }

#define TABLE_POINT(N) VALID_COORDINATE_PAIR(N)
#define TABLE_LAST_POINT(N) VALID_COORDINATE_PAIR(N)
#include "linearisation/table_points.def"
#undef TABLE_POINT
#undef TABLE_LAST_POINT

#undef VALID_COORDINATE_PAIR
