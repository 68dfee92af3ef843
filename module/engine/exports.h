// The module's exported functions, as a host finds them by name.
#pragma once

#include <cstdint>

#include "win/windows.h"

class IAttributeCalculation;
class IDeviceInformation;

#define TVQ_EXPORT __attribute__((visibility("default")))

extern "C" {
// A new calculation object, owned by the caller; null when memory runs out.
TVQ_EXPORT IAttributeCalculation* GetAttributeCalculation();
// The data category of every item ID (1052 entries): 3 for the GSD
// configuration variables, 0 for all others.
TVQ_EXPORT void GetAttributeCalcDataCategory(const std::uint16_t** table, int* count);
// A new device information object, owned by the caller; null when memory runs out.
TVQ_EXPORT IDeviceInformation* GetInformation();
TVQ_EXPORT HRESULT DllRegisterServer();
TVQ_EXPORT HRESULT DllUnregisterServer();
}
