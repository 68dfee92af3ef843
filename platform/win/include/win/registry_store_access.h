// Calls beyond the Windows registry's own, which the store file makes
// possible: a key's values read whole, why the store cannot be read or
// written, and the causes of the failures as they happen.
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

// The collector of a program that wants the causes of the registry's
// failures as they happen. These stand-ins are a static library, and a
// loaded module carries a copy of its own, whose exports answer only that
// they failed. A program that defines this function and exports it (linked
// with --export-dynamic-symbol=winshim_registry_failure_v1) is called by
// every copy in its process, on the failing thread, for each store read or
// write that fails, once the call that failed holds no lock of the
// stand-ins (the collector may call the registry itself): with the error
// code and the cause in the words of registryReadProblem and
// registryWriteProblem, or an empty cause for
// ERROR_KEY_DELETED (another process deleted the key of the write meanwhile)
// and for ERROR_KEY_HAS_CHILDREN (a key to delete has subkeys).
// The name carries the version of these arguments: copies that call it
// otherwise look for another name, so that no copy calls a collector with
// arguments it does not take.
extern "C" void winshim_registry_failure_v1(LONG code, const char* cause);
