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

VALID_COORDINATE_PAIR(0)
VALID_COORDINATE_PAIR(1)
VALID_COORDINATE_PAIR(2)
VALID_COORDINATE_PAIR(3)
VALID_COORDINATE_PAIR(4)
VALID_COORDINATE_PAIR(5)
VALID_COORDINATE_PAIR(6)
VALID_COORDINATE_PAIR(7)
VALID_COORDINATE_PAIR(8)
VALID_COORDINATE_PAIR(9)
VALID_COORDINATE_PAIR(10)
VALID_COORDINATE_PAIR(11)
VALID_COORDINATE_PAIR(12)
VALID_COORDINATE_PAIR(13)
VALID_COORDINATE_PAIR(14)
VALID_COORDINATE_PAIR(15)
VALID_COORDINATE_PAIR(16)
VALID_COORDINATE_PAIR(17)
VALID_COORDINATE_PAIR(18)
VALID_COORDINATE_PAIR(19)
VALID_COORDINATE_PAIR(20)
VALID_COORDINATE_PAIR(21)
VALID_COORDINATE_PAIR(22)
VALID_COORDINATE_PAIR(23)
VALID_COORDINATE_PAIR(24)
VALID_COORDINATE_PAIR(25)
VALID_COORDINATE_PAIR(26)
VALID_COORDINATE_PAIR(27)
VALID_COORDINATE_PAIR(28)
VALID_COORDINATE_PAIR(29)
VALID_COORDINATE_PAIR(30)

#undef VALID_COORDINATE_PAIR
