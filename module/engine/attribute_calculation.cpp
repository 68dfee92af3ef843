// Life cycle of the calculation object and the helpers every item shares.
#include "engine/attribute_calculation.h"

// Sets the calculation object up for a host, releases what it owns and clears attributes before an
// item function sets its own. initialize stores the host and fills callbackTable, from which the
// attribute requests take their functions. detachHost drops only the host pointer: the definitions
// stay in definitionTable until the destructor deletes them.
CAttributeCalculation::CAttributeCalculation() = default;

CAttributeCalculation::~CAttributeCalculation()
{
    for (CDDDefinition*& definition : definitionTable) {
        delete definition;
        definition = nullptr;
    }
    host = nullptr;
}

void CAttributeCalculation::initialize(IAttributeCalculationHost* newHost)
{
    host = newHost;
    fillCallbackTable();
    onInitialize();
}

bool CAttributeCalculation::isReady()
{
    return true;
}

void CAttributeCalculation::detachHost()
{
    host = nullptr;
}

void CAttributeCalculation::onInitialize()
{
}

void CAttributeCalculation::reportError(const CStrPP& message)
{
    if (host == nullptr) return;
    if (IErrorReporter* reporter = host->getErrorReporter()) reporter->reportError(message);
}

// The bits every item's calculation clears before it sets its own.
namespace {
// Bit numbers, not masks, used alike for variables and methods. A bit that is not listed, such as
// 0 or 1, keeps its state through a reset.
constexpr int kResetClassBits[] = {2, 15, 14, 9, 10, 11, 16, 13, 18, 12};
}

void CAttributeCalculation::resetVariableClassInfo(CDDVariableClass* variableClass)
{
    for (int bit : kResetClassBits) variableClass->putClassInfo(static_cast<enumDDVariableClassType>(bit), false);
}

void CAttributeCalculation::resetVariableHandling(CDDVariable* variable)
{
    variable->putHandling(DDHandlingWrite, false);
    variable->putHandling(DDHandlingRead, false);
}

void CAttributeCalculation::resetMethodClassInfo(CDDMethodClass* methodClass)
{
    for (int bit : kResetClassBits) methodClass->putClassInfo(static_cast<enumDDMethodClass>(bit), false);
}
