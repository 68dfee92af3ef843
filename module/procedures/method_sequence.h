// Constant per-method data and the one attribute sequence every method's
// calc_X runs: access, class bit, label, help, then the validity as the
// calculation object answers it at that moment.
//
// A method's data is `item_data::<method name>`, which its generated calc_X
// runs (items/common/item_data_names.h).
#pragma once

#include "engine/attribute_calculation.h"

namespace procedures {

struct MethodData {
    enumDDAccessType access = DDAccessOffline;
    enumDDMethodClass classBit = DDMethodClassBit14;
    const char* label = "";      // "": the empty label
    const char* help = nullptr;  // null: no help is put
};

// Fills the method object the host handed in and returns it, attributes
// marked available; an object of another kind comes back untouched.
CDDObject* runMethodSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                             const MethodData& data);

}  // namespace procedures
