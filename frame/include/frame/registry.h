// Reading a registry key, to show what the module's registration wrote.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/windows.h"

namespace dtmframe {

struct RegistryValue {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    // The value for people: a string without its ending zero, a DWORD in
    // decimal, anything else as hex bytes.
    std::string text() const;
};

// All values of root\subKey in the order the registry lists them, read as
// one snapshot (a key deleted meanwhile is absent, never half read), or
// nothing when the key does not exist. Throws FrameError on any other
// registry failure.
std::optional<std::vector<RegistryValue>> readRegistryKey(HKEY root, const std::string& subKey);

}  // namespace dtmframe
