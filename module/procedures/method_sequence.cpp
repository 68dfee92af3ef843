// The attribute sequence shared by every method.
#include "procedures/method_sequence.h"

namespace procedures {

CDDObject* runMethodSequence(CAttributeCalculation& calculation, int context, CDDObject* item,
                             const MethodData& data)
{
    auto* method = dynamic_cast<CDDMethod*>(item);
    if (method == nullptr) return item;

    method->putAccess(data.access);
    calculation.resetMethodClassInfo(method->getClass());
    method->getClass()->putClassInfo(data.classBit, true);
    method->putLabel(data.label);
    if (data.help != nullptr) method->putHelp(data.help);

    // Through the interface, as the host would ask it.
    IAttributeCalculation& self = calculation;
    method->putValidity(self.calculateMethodValidity(context, item));
    method->putAttributesAvailable(true);
    return item;
}

}  // namespace procedures
