// Validity functions without a condition: they ask the host nothing.
#include "engine/attribute_calculation.h"

#define VALID_TRUE(name) \
    bool CAttributeCalculation::valid_##name(int, CDDObject*) { return true; }
#define VALID_FALSE(name) \
    bool CAttributeCalculation::valid_##name(int, CDDObject*) { return false; }
#include "relations/validity_constant.def"
#undef VALID_TRUE
#undef VALID_FALSE
