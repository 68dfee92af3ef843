// The comparisons of the conditional validity functions. Each builds its
// constant, then reads the variable's current value afresh into the caller's
// pool and compares it, as the left operand, with the constant. An empty
// value (a variable the host does not know) compares false.
#pragma once

#include "engine/attribute_calculation.h"

namespace relations {

inline bool valueEquals(CAttributeCalculation& calculation, CTemporaryObjectPool& pool, int context,
                        DDLong variableId, int constant)
{
    const CDDCommonVariant reference(constant);
    return *calculation.readValue(pool, context, variableId) == reference;
}

inline bool valueGreater(CAttributeCalculation& calculation, CTemporaryObjectPool& pool, int context,
                         DDLong variableId, int constant)
{
    const CDDCommonVariant reference(constant);
    return *calculation.readValue(pool, context, variableId) > reference;
}

}  // namespace relations
