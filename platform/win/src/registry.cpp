// The registry calls on top of the store file.
#include "handle_table.h"
#include "registry_store.h"

#include "win/registry_store_access.h"
#include "win/windows.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>

using winshim::registry::Change;
using winshim::registry::Key;
using winshim::registry::LockWait;
using winshim::registry::Path;
using winshim::registry::Root;
using winshim::registry::Store;
using winshim::registry::StoreChange;
using winshim::registry::Value;

// What the handles opened from one predefined root share: the wait for the
// writers' lock, and the change of the store that a handle made by
// RegCreateKeyExA holds open until it is closed. The calls through the
// connection's handles read and edit that change meanwhile; it is written
// in one write when the handle that began it is closed.
struct Connection {
    LockWait wait;
    std::mutex mutex;
    std::unique_ptr<StoreChange> change;
};

// What a key handle stands for: a key of one root, named by its path, the
// rights it was opened with, and its connection. A handle opened from a
// predefined root (RegConnectRegistryA's among them) starts a connection;
// one opened from another handle joins that one's. The predefined roots are
// handles too, without a connection: their writes each are one change and
// wait on their own.
struct HKEY__ {
    Root root = Root::LocalMachine;
    Path path;
    REGSAM access = 0;
    std::shared_ptr<Connection> connection;
    bool holdsChange = false;  // the connection's change is written when it is closed
};

namespace {

constinit HKEY__ g_localMachine{Root::LocalMachine, {}, KEY_ALL_ACCESS, nullptr, false};
constinit HKEY__ g_currentUser{Root::CurrentUser, {}, KEY_ALL_ACCESS, nullptr, false};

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

std::shared_ptr<Connection> connectionBelow(const HKEY__& parent) {
    return parent.connection ? parent.connection : std::make_shared<Connection>();
}

// A handle to a key below parent, in connection.
HKEY newHandle(const HKEY__& parent, Path path, REGSAM access, std::shared_ptr<Connection> connection,
               bool holdsChange = false) {
    return openKeys().add(
        std::make_unique<HKEY__>(HKEY__{parent.root, std::move(path), access, std::move(connection), holdsChange}));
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

// Runs read on the store as a handle sees it, with the handle's own key: the
// change its connection holds open, or else the store as it is now.
template <typename Read>
LONG readThrough(const HKEY__& handle, Read&& read) {
    if (handle.connection) {
        const std::lock_guard lock(handle.connection->mutex);
        if (StoreChange* change = handle.connection->change.get()) {
            const Key* key = change->store().find(handle.root, handle.path);
            return key ? read(change->store(), *key) : ERROR_KEY_DELETED;
        }
    }
    Store store;
    if (const LONG result = winshim::registry::readStore(store); result != ERROR_SUCCESS) return result;
    const Key* key = store.find(handle.root, handle.path);
    return key ? read(store, *key) : ERROR_KEY_DELETED;
}

// Applies edit through a handle: to the change its connection holds open
// (a write that fails there for want of memory drops the change whole),
// or else as one change of the store. A delete is tried on the store as it
// is first: one that fails or changes nothing does not touch the store file.
LONG editThrough(const HKEY__& handle, const Change& edit, bool tryFirst = false) {
    if (handle.connection) {
        const std::lock_guard lock(handle.connection->mutex);
        if (StoreChange* change = handle.connection->change.get()) {
            bool changed = false;
            try {
                const LONG result = edit(change->store(), changed);
                if (changed) change->edited();
                return result;
            } catch (...) {
                change->failed(ERROR_NOT_ENOUGH_MEMORY);
                throw;
            }
        }
    }
    if (tryFirst) {
        Store store;  // freed before the change reads the store again
        if (const LONG result = winshim::registry::readStore(store); result != ERROR_SUCCESS) return result;
        bool changed = false;
        if (const LONG result = edit(store, changed); result != ERROR_SUCCESS || !changed) return result;
    }
    return winshim::registry::updateStore(edit, handle.connection ? &handle.connection->wait : nullptr);
}

// The key of a handle opened for reading values, as the handle sees it.
template <typename Read>
LONG readValuesOf(HKEY key, Read&& read) {
    HKEY__ handle;
    if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
    if (!(handle.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return readThrough(handle, [&](const Store&, const Key& target) { return read(target); });
}

// What the calls on a subkey start with: the handle's key and the subkey's
// path below it.
LONG locateSubKey(HKEY key, const char* subKey, HKEY__& parent, Path& path) {
    if (const LONG status = resolve(key, parent); status != ERROR_SUCCESS) return status;
    path = parent.path;
    return appendSubKey(subKey, path);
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

// The calls answer error codes, never exceptions; memory that ran out is
// reported as the cause.
template <typename Call>
LONG guarded(Call&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        winshim::registry::report(ERROR_NOT_ENOUGH_MEMORY, winshim::registry::kOutOfMemory);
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
        *result = newHandle(*key, {}, KEY_ALL_ACCESS, connectionBelow(*key));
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
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        const std::shared_ptr<Connection> connection = connectionBelow(parent);
        const std::lock_guard lock(connection->mutex);
        // The key is made in the connection's change, or in one that its
        // handle begins and holds.
        std::unique_ptr<StoreChange> began;
        StoreChange* change = connection->change.get();
        if (!change) {
            began = std::make_unique<StoreChange>();
            if (const LONG status = began->open(&connection->wait); status != ERROR_SUCCESS) return status;
            change = began.get();
        }
        DWORD outcome = REG_OPENED_EXISTING_KEY;
        try {
            Store& store = change->store();
            if (!store.find(parent.root, parent.path)) return ERROR_KEY_DELETED;
            if (!store.find(parent.root, path)) {
                if (!(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
                std::size_t made = 0;
                store.create(parent.root, path, made);
                change->edited();
                outcome = REG_CREATED_NEW_KEY;
            }
            *result = newHandle(parent, std::move(path), access, connection, began != nullptr);
        } catch (...) {
            change->failed(ERROR_NOT_ENOUGH_MEMORY);
            throw;
        }
        if (began) connection->change = std::move(began);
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
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        const LONG found = readThrough(parent, [&](const Store& store, const Key&) {
            return store.find(parent.root, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
        if (found != ERROR_SUCCESS) return found;
        *result = newHandle(parent, std::move(path), access, connectionBelow(parent));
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

        return editThrough(handle, [&](Store& store, bool& changed) -> LONG {
            Key* target = store.find(handle.root, handle.path);
            if (!target) return ERROR_KEY_DELETED;
            target->setValue(name, type, bytes);
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegDeleteValueA(HKEY key, const char* valueName) {
    return guarded([&]() -> LONG {
        HKEY__ handle;
        if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
        if (!(handle.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        const std::string_view name = valueName ? valueName : "";
        return editThrough(handle, [&](Store& store, bool& changed) -> LONG {
            Key* target = store.find(handle.root, handle.path);
            if (!target) return ERROR_KEY_DELETED;
            if (!target->removeValue(name)) return ERROR_FILE_NOT_FOUND;
            changed = true;
            return ERROR_SUCCESS;
        }, true);
    });
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, LPBYTE data,
                      DWORD* size) {
    return guarded([&]() -> LONG {
        return readValuesOf(key, [&](const Key& target) -> LONG {
            const Value* value = target.value(valueName ? valueName : "");
            if (!value) return ERROR_FILE_NOT_FOUND;
            return answerValue(*value, type, data, size);
        });
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD* reserved,
                   DWORD* type, LPBYTE data, DWORD* size) {
    return guarded([&]() -> LONG {
        if (!valueName || !valueNameSize) return ERROR_INVALID_PARAMETER;
        return readValuesOf(key, [&](const Key& target) -> LONG {
            if (index >= target.values().size()) return ERROR_NO_MORE_ITEMS;
            const Value& value = target.values()[index];
            // The name's buffer size counts the ending zero; the answer does not.
            if (value.name.size() >= *valueNameSize) return ERROR_MORE_DATA;
            std::memcpy(valueName, value.name.c_str(), value.name.size() + 1);
            *valueNameSize = static_cast<DWORD>(value.name.size());
            return answerValue(value, type, data, size);
        });
    });
}

LONG RegDeleteKeyA(HKEY key, const char* subKey) {
    return guarded([&]() -> LONG {
        if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        return editThrough(parent, [&](Store& store, bool& changed) -> LONG {
            if (!store.find(parent.root, parent.path)) return ERROR_KEY_DELETED;
            const Path abovePath(path.begin(), path.end() - 1);
            Key* above = store.find(parent.root, abovePath);
            const Key* target = above ? above->subkey(path.back()) : nullptr;
            if (!target) return ERROR_FILE_NOT_FOUND;
            if (!target->subkeys().empty()) {
                winshim::registry::report(ERROR_KEY_HAS_CHILDREN, {});
                return ERROR_KEY_HAS_CHILDREN;
            }
            changed = above->removeSubkey(path.back());
            return ERROR_SUCCESS;
        }, true);
    });
}

LONG RegCloseKey(HKEY key) {
    return guarded([&]() -> LONG {
        if (isPredefined(key)) return ERROR_SUCCESS;
        const std::unique_ptr<HKEY__> handle = key ? openKeys().remove(key) : nullptr;
        if (!handle) return ERROR_INVALID_HANDLE;
        if (!handle->holdsChange) return ERROR_SUCCESS;
        std::unique_ptr<StoreChange> change;
        {
            const std::lock_guard lock(handle->connection->mutex);
            change = std::move(handle->connection->change);
        }
        return change ? change->commit() : ERROR_SUCCESS;
    });
}

LONG winshim::readRegistryKey(HKEY root, const char* subKey, std::vector<RegistryKeyValue>& values) {
    return guarded([&]() -> LONG {
        values.clear();
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(root, subKey, parent, path); status != ERROR_SUCCESS) return status;
        return readThrough(parent, [&](const Store& store, const Key&) -> LONG {
            const Key* key = store.find(parent.root, path);
            if (!key) return ERROR_FILE_NOT_FOUND;
            for (const Value& value : key->values()) values.push_back({value.name, value.type, value.data});
            return ERROR_SUCCESS;
        });
    });
}

std::string winshim::registryReadProblem() {
    try {
        return winshim::registry::readProblem();
    } catch (const std::bad_alloc&) {
        return winshim::registry::kOutOfMemory;
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string winshim::registryWriteProblem() {
    try {
        return winshim::registry::writeProblem();
    } catch (const std::bad_alloc&) {
        return winshim::registry::kOutOfMemory;
    } catch (const std::exception& error) {
        return error.what();
    }
}
