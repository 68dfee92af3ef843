// The module's registration key.
#pragma once

#include "win/windows.h"

// Writes the key with its five values; S_OK when all are written,
// SELFREG_E_CLASS otherwise.
HRESULT registerModule();
// Removes the key; S_OK also when it was not there, SELFREG_E_CLASS when it
// is there and could not be removed.
HRESULT unregisterModule();
