// The registry calls on top of the store file.
#include "handle_table.h"
#include "registry_store.h"

#include "win/registry_store_access.h"
#include "win/windows.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>

using winshim::registry::Key;
using winshim::registry::LockWait;
using winshim::registry::Path;
using winshim::registry::Root;
using winshim::registry::Store;
using winshim::registry::Value;

// What a key handle stands for: a key of one root, named by its path, the
// rights it was opened with, and the wait for the writers' lock that its
// writes share with the handles of the same connection. A handle opened from
// a predefined root (RegConnectRegistryA's among them) starts a connection;
// one opened from another handle joins that one's. The predefined roots are
// handles too, whose writes each wait on their own.
struct HKEY__ {
    Root root = Root::LocalMachine;
    Path path;
    REGSAM access = 0;
    std::shared_ptr<LockWait> wait;
};

namespace {

constinit HKEY__ g_localMachine{Root::LocalMachine, {}, KEY_ALL_ACCESS, nullptr};
constinit HKEY__ g_currentUser{Root::CurrentUser, {}, KEY_ALL_ACCESS, nullptr};

constexpr std::size_t kMaxKeyNameLength = 255;

winshim::HandleTable<HKEY__>& openKeys() {
    static winshim::HandleTable<HKEY__> table;
    return table;
}

bool isPredefined(HKEY key) { return key == &g_localMachine || key == &g_currentUser; }

LONG resolve(HKEY key, HKEY__& out) {
    if (isPredefined(key)) {
        out = *key;
        return ERROR_SUCCESS;
    }
    return key && openKeys().copy(key, out) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// A handle to a key below parent.
HKEY newHandle(const HKEY__& parent, Path path, REGSAM access) {
    std::shared_ptr<LockWait> wait = parent.wait ? parent.wait : std::make_shared<LockWait>();
    return openKeys().add(std::make_unique<HKEY__>(HKEY__{parent.root, std::move(path), access, std::move(wait)}));
}

// Appends the components of a "\"-separated key path; one trailing separator
// is allowed, empty components are not, and no path deeper than a store may
// hold.
LONG appendSubKey(const char* subKey, Path& path) {
    if (!subKey || !*subKey) return ERROR_SUCCESS;
    std::string_view rest(subKey);
    if (rest.back() == '\\') rest.remove_suffix(1);
    for (;;) {
        const std::size_t separator = rest.find('\\');
        const std::string_view name = rest.substr(0, separator);
        if (name.empty() || name.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
        if (path.size() == winshim::registry::kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
        path.emplace_back(name);
        if (separator == std::string_view::npos) return ERROR_SUCCESS;
        rest.remove_prefix(separator + 1);
    }
}

// Reads the store and finds the handle's own key.
LONG readKey(const HKEY__& handle, Store& store, const Key*& key) {
    if (const LONG result = winshim::registry::readStore(store); result != ERROR_SUCCESS) return result;
    key = store.find(handle.root, handle.path);
    return key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// The key of a handle opened for reading values, in the store as it is.
LONG readValuesOf(HKEY key, Store& store, const Key*& target) {
    HKEY__ handle;
    if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
    if (!(handle.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return readKey(handle, store, target);
}

// What the calls on a subkey start with: the handle's key, the subkey's path
// below it, and the store as it is, in which the handle's key must exist.
LONG locateSubKey(HKEY key, const char* subKey, HKEY__& parent, Path& path, Store& store) {
    if (const LONG status = resolve(key, parent); status != ERROR_SUCCESS) return status;
    path = parent.path;
    if (const LONG status = appendSubKey(subKey, path); status != ERROR_SUCCESS) return status;
    const Key* existing = nullptr;
    return readKey(parent, store, existing);
}

// Hands out a value's type and bytes the way RegQueryValueExA does.
LONG answerValue(const Value& value, DWORD* type, LPBYTE data, DWORD* size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    if (type) *type = value.type;
    const auto length = static_cast<DWORD>(value.data.size());
    if (data) {
        if (*size < length) {
            *size = length;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value.data.data(), length);
    }
    if (size) *size = length;
    return ERROR_SUCCESS;
}

// The calls answer error codes, never exceptions.
template <typename Call>
LONG guarded(Call&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return ERROR_BADDB;
    }
}

}  // namespace

HKEY const HKEY_LOCAL_MACHINE = &g_localMachine;
HKEY const HKEY_CURRENT_USER = &g_currentUser;

LONG RegConnectRegistryA(const char* machineName, HKEY key, PHKEY result) {
    return guarded([&]() -> LONG {
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        if (machineName && *machineName) return ERROR_BAD_NETPATH;
        if (!isPredefined(key)) return ERROR_INVALID_HANDLE;
        *result = newHandle(*key, {}, KEY_ALL_ACCESS);
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, SECURITY_ATTRIBUTES* security, PHKEY result, DWORD* disposition) {
    return guarded([&]() -> LONG {
        if (!result || !subKey) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        HKEY__ parent;
        Path path;
        Store store;
        if (const LONG status = locateSubKey(key, subKey, parent, path, store); status != ERROR_SUCCESS) return status;
        DWORD outcome = REG_OPENED_EXISTING_KEY;
        if (!store.find(parent.root, path)) {
            if (!(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
            const LONG status = winshim::registry::updateStore([&](Store& current, bool& changed) -> LONG {
                if (!current.find(parent.root, parent.path)) return ERROR_KEY_DELETED;
                std::size_t made = 0;
                current.create(parent.root, path, made);
                changed = made > 0;
                return ERROR_SUCCESS;
            }, parent.wait.get());
            if (status != ERROR_SUCCESS) return status;
            outcome = REG_CREATED_NEW_KEY;
        }
        *result = newHandle(parent, std::move(path), access);
        if (disposition) *disposition = outcome;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result) {
    return guarded([&]() -> LONG {
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        HKEY__ parent;
        Path path;
        Store store;
        if (const LONG status = locateSubKey(key, subKey, parent, path, store); status != ERROR_SUCCESS) return status;
        if (!store.find(parent.root, path)) return ERROR_FILE_NOT_FOUND;
        *result = newHandle(parent, std::move(path), access);
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size) {
    return guarded([&]() -> LONG {
        HKEY__ handle;
        if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
        if (!(handle.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        if (!data && size != 0) return ERROR_INVALID_PARAMETER;
        const std::string_view name = valueName ? valueName : "";
        const std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);

        return winshim::registry::updateStore([&](Store& store, bool& changed) -> LONG {
            Key* target = store.find(handle.root, handle.path);
            if (!target) return ERROR_KEY_DELETED;
            target->setValue(name, type, bytes);
            changed = true;
            return ERROR_SUCCESS;
        }, handle.wait.get());
    });
}

LONG RegDeleteValueA(HKEY key, const char* valueName) {
    return guarded([&]() -> LONG {
        HKEY__ handle;
        if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
        if (!(handle.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        const std::string_view name = valueName ? valueName : "";
        Store store;
        const Key* existing = nullptr;
        if (const LONG status = readKey(handle, store, existing); status != ERROR_SUCCESS) return status;
        // A value that is not there is answered without touching the store.
        if (!existing->value(name)) return ERROR_FILE_NOT_FOUND;

        return winshim::registry::updateStore([&](Store& current, bool& changed) -> LONG {
            Key* target = current.find(handle.root, handle.path);
            if (!target) return ERROR_KEY_DELETED;
            if (!target->removeValue(name)) return ERROR_FILE_NOT_FOUND;
            changed = true;
            return ERROR_SUCCESS;
        }, handle.wait.get());
    });
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, LPBYTE data,
                      DWORD* size) {
    return guarded([&]() -> LONG {
        Store store;
        const Key* target = nullptr;
        if (const LONG status = readValuesOf(key, store, target); status != ERROR_SUCCESS) return status;
        const Value* value = target->value(valueName ? valueName : "");
        if (!value) return ERROR_FILE_NOT_FOUND;
        return answerValue(*value, type, data, size);
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD* reserved,
                   DWORD* type, LPBYTE data, DWORD* size) {
    return guarded([&]() -> LONG {
        if (!valueName || !valueNameSize) return ERROR_INVALID_PARAMETER;
        Store store;
        const Key* target = nullptr;
        if (const LONG status = readValuesOf(key, store, target); status != ERROR_SUCCESS) return status;
        if (index >= target->values().size()) return ERROR_NO_MORE_ITEMS;

        const Value& value = target->values()[index];
        // The name's buffer size counts the ending zero; the answer does not.
        if (value.name.size() >= *valueNameSize) return ERROR_MORE_DATA;
        std::memcpy(valueName, value.name.c_str(), value.name.size() + 1);
        *valueNameSize = static_cast<DWORD>(value.name.size());
        return answerValue(value, type, data, size);
    });
}

LONG RegDeleteKeyA(HKEY key, const char* subKey) {
    return guarded([&]() -> LONG {
        if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
        HKEY__ parent;
        Path path;
        Store store;
        if (const LONG status = locateSubKey(key, subKey, parent, path, store); status != ERROR_SUCCESS) return status;
        // A key that is not there is answered without touching the store.
        if (!store.find(parent.root, path)) return ERROR_FILE_NOT_FOUND;

        return winshim::registry::updateStore([&](Store& current, bool& changed) -> LONG {
            if (!current.find(parent.root, parent.path)) return ERROR_KEY_DELETED;
            const Path abovePath(path.begin(), path.end() - 1);
            Key* above = current.find(parent.root, abovePath);
            const Key* target = above ? above->subkey(path.back()) : nullptr;
            if (!target) return ERROR_FILE_NOT_FOUND;
            if (!target->subkeys().empty()) return ERROR_KEY_HAS_CHILDREN;
            changed = above->removeSubkey(path.back());
            return ERROR_SUCCESS;
        }, parent.wait.get());
    });
}

LONG RegCloseKey(HKEY key) {
    return guarded([&]() -> LONG {
        if (isPredefined(key)) return ERROR_SUCCESS;
        return key && openKeys().remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    });
}

LONG winshim::readRegistryKey(HKEY root, const char* subKey, std::vector<RegistryKeyValue>& values) {
    return guarded([&]() -> LONG {
        values.clear();
        HKEY__ parent;
        Path path;
        Store store;
        if (const LONG status = locateSubKey(root, subKey, parent, path, store); status != ERROR_SUCCESS) return status;
        const Key* key = store.find(parent.root, path);
        if (!key) return ERROR_FILE_NOT_FOUND;
        for (const Value& value : key->values()) values.push_back({value.name, value.type, value.data});
        return ERROR_SUCCESS;
    });
}

std::string winshim::registryReadProblem() {
    try {
        return winshim::registry::readProblem();
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string winshim::registryWriteProblem() {
    try {
        return winshim::registry::writeProblem();
    } catch (const std::exception& error) {
        return error.what();
    }
}
