// A registry key handle closed at scope end.
#pragma once

#include "win/windows.h"

namespace registry_tests {

struct Key {
    HKEY handle = nullptr;
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (handle) RegCloseKey(handle);
    }
    HKEY* out() { return &handle; }
};

}  // namespace registry_tests
