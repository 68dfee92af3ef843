// The calculation object's request entries, as member pointers, for tests and
// benchmarks that go through each of them in turn.
#pragma once

#include "engine/attribute_calculation.h"

namespace test_support {

using AttributeDispatcher = CDDObject* (IAttributeCalculation::*)(int, CDDObject*);
// Each entry needs an object to be called on, as in (calculation.*entry)(number, object). An
// entry's position is one less than the number in its method's name, so element 0 is
// calculateAttributes01 and element 17 is calculateAttributes18. The array's length comes from the
// list, so a range-based loop picks up an added entry by itself.
inline constexpr AttributeDispatcher kAttributeDispatchers[] = {
    &IAttributeCalculation::calculateAttributes01, &IAttributeCalculation::calculateAttributes02,
    &IAttributeCalculation::calculateAttributes03, &IAttributeCalculation::calculateAttributes04,
    &IAttributeCalculation::calculateAttributes05, &IAttributeCalculation::calculateAttributes06,
    &IAttributeCalculation::calculateAttributes07, &IAttributeCalculation::calculateAttributes08,
    &IAttributeCalculation::calculateAttributes09, &IAttributeCalculation::calculateAttributes10,
    &IAttributeCalculation::calculateAttributes11, &IAttributeCalculation::calculateAttributes12,
    &IAttributeCalculation::calculateAttributes13, &IAttributeCalculation::calculateAttributes14,
    &IAttributeCalculation::calculateAttributes15, &IAttributeCalculation::calculateAttributes16,
    &IAttributeCalculation::calculateAttributes17, &IAttributeCalculation::calculateAttributes18,
};

using ValidityDispatcher = bool (IAttributeCalculation::*)(int, CDDObject*);
// These stand apart from the attribute entries because they return bool instead of an object, so
// their pointer type differs.
inline constexpr ValidityDispatcher kValidityDispatchers[] = {
    &IAttributeCalculation::calculateVariableValidity,
    &IAttributeCalculation::calculateMethodValidity,
    &IAttributeCalculation::calculateMenuValidity,
};

}  // namespace test_support
