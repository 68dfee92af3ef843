// Calls beyond the Windows registry's own, which the store file makes
// possible: a key's values read whole, and why the store cannot be read or
// written.
#pragma once

#include <string>
#include <vector>

#include "win/windows.h"

namespace winshim {

struct RegistryKeyValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;  // the bytes as written
};

// Every value of root\subKey, in the order RegEnumValueA lists them, from
// one reading of the store: a key changed or deleted meanwhile is seen
// whole, before or after, never half. ERROR_FILE_NOT_FOUND when the key does
// not exist, else the codes RegOpenKeyExA answers.
LONG readRegistryKey(HKEY root, const char* subKey, std::vector<RegistryKeyValue>& values);

// Why the store cannot be read now: the system's cause, or what the file is
// instead of a store, with the file it concerns ("/x/registry: is a
// directory"), or an empty text when it can be read or no file is to blame.
std::string registryReadProblem();

// Why a write of the store would fail now, found by going through one that
// stops before it replaces the store: the system's cause of the first step
// that fails, with the file it concerns ("/x/registry.lock: is a
// directory"), or an empty text when a write would succeed. A writers' lock
// that another process holds is named at once, not waited for.
std::string registryWriteProblem();

}  // namespace winshim
