// Uses the installed object library alone: a variable with a type, copied.
#include <iostream>
#include <memory>

#include "ddlib/ddlib.h"

int main()
{
    const CDDDefinition definition(1, "host_variable", DDKindVariable);
    CDDVariable variable(definition);
    variable.setTypeInfo(new CDDType(DDTypeUnsigned));
    const std::unique_ptr<CDDObject> copy(variable.clone());
    std::cout << copy->getcDefinition()->name().bytes() << '\n';
    return copy->getcDefinition()->name().bytes() == "host_variable" ? 0 : 1;
}
