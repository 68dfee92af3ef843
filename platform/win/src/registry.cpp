// The registry calls on top of the store file.
#include "handle_table.h"
#include "process_lock.h"
#include "registry_edit_order.h"
#include "registry_store.h"

#include "win/registry_store_access.h"
#include "win/windows.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using winshim::registry::Change;
using winshim::registry::editOrder;
using winshim::registry::Key;
using winshim::registry::LockWait;
using winshim::registry::Path;
using winshim::registry::Root;
using winshim::registry::Store;
using winshim::registry::Unwritten;
using winshim::registry::Value;

// An edit that a change keeps until it is written, made again then on the
// store as it is: one that removes something finds its work done when what
// it removes is gone already. An edit of a value is numbered in this
// process's order of edits (registry_edit_order.h) as it is made.
struct Edit {
    explicit Edit(Change edit, bool removing = false, std::string ofValue = {})
        : apply(std::move(edit)), removes(removing), value(std::move(ofValue)) {}

    Change apply;
    bool removes = false;
    std::string value;  // valueName() of the value it sets or deletes; empty for a key's edit
    std::uint64_t number = 0;
};

// The change of the store that a handle made by RegCreateKeyExA begins, when
// it made its key or may write through it, and holds until it is closed:
// the store as read then, without a lock, with the edits made to it since,
// and those edits, made again on the store under the writers' lock in one
// write when the handle is closed, once one of them changed something (an
// edit of a value that this process has since written a later edit of left
// out). An edit call that failed for want of memory fails the change:
// nothing of it is written.
struct PendingChange {
    Store view;
    std::vector<Edit> edits;
    bool edited = false;
    LONG failure = ERROR_SUCCESS;
    Unwritten unwritten;  // its edits are numbered after it
};

// What the handles opened from one predefined root share: the wait for the
// writers' lock, and the change that one of them holds. The calls through
// the connection's handles read and edit that change meanwhile, and write
// the store, under the connection's lock, so that once a call has answered
// every later call through the connection sees what it wrote (a thread's
// edits may sit in the change that another thread's handle holds). A
// forked child finds the lock free: a child forked while its parent was
// editing or writing the change drops it (what it was is not known whole
// there), and its handles' calls then read and write the store.
struct Connection {
    LockWait wait;
    winshim::ProcessLock lock;
    std::unique_ptr<PendingChange> change;

    class Hold {
    public:
        explicit Hold(Connection& connection, bool changes = true) : m_hold(connection.lock, changes) {
            // Left as it is: it cannot be freed.
            if (m_hold.taken() == winshim::ProcessLock::Taken::FromAnotherEdit) (void)connection.change.release();
        }

    private:
        winshim::ProcessLockHold m_hold;
    };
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

// Made as the program or module is loaded, so that no thread makes it
// while another forks.
winshim::HandleTable<HKEY__> g_openKeys;

winshim::HandleTable<HKEY__>& openKeys() { return g_openKeys; }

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
        const Connection::Hold hold(*handle.connection, false);
        if (const PendingChange* change = handle.connection->change.get()) {
            const Key* key = change->view.find(handle.root, handle.path);
            return key ? read(change->view, *key) : ERROR_KEY_DELETED;
        }
    }
    Store store;
    if (const LONG result = winshim::registry::readStore(store); result != ERROR_SUCCESS) return result;
    const Key* key = store.find(handle.root, handle.path);
    return key ? read(store, *key) : ERROR_KEY_DELETED;
}

// Makes an edit in a change that a handle holds, and keeps it to be made
// again when the change is written, when it changed something or always
// is to be made.
LONG editPending(PendingChange& change, Edit edit, bool always = false) {
    bool changed = false;
    const LONG result = edit.apply(change.view, changed);
    if (result != ERROR_SUCCESS) return result;
    if (changed || always) {
        edit.number = editOrder().next();
        change.edits.push_back(std::move(edit));
    }
    change.edited = change.edited || changed;
    return result;
}

// Writes edits on the store as it is now, in one change of the store: the
// first edit that cannot be made fails it whole, but one made again that
// removes what is gone already finds its work done. An edit of a value of
// which this process has written a later edit is left out.
LONG writeEdits(const std::vector<Edit>& edits, LockWait* wait, bool again) {
    const std::function<void()> written = [&] {
        for (const Edit& edit : edits) {
            if (!edit.value.empty()) editOrder().written(edit.value, edit.number);
        }
    };
    return winshim::registry::updateStore(
        [&](Store& store, bool& changed) -> LONG {
            for (const Edit& edit : edits) {
                if (!edit.value.empty()) {
                    if (editOrder().superseded(edit.value, edit.number)) continue;
                    editOrder().reserve(edit.value);
                }
                bool edited = false;
                const LONG result = edit.apply(store, edited);
                const bool gone = result == ERROR_FILE_NOT_FOUND || result == ERROR_KEY_DELETED;
                if (result != ERROR_SUCCESS && !(again && edit.removes && gone)) return result;
                changed = changed || edited;
            }
            return ERROR_SUCCESS;
        },
        wait, &written);
}

// Writes edit as one change of the store. An edit that removes something is
// tried on the store as it is first: one that fails or changes nothing does
// not touch the store file.
LONG writeEdit(Edit edit, LockWait* wait) {
    if (edit.removes) {
        Store store;  // freed before the change reads the store again
        if (const LONG result = winshim::registry::readStore(store); result != ERROR_SUCCESS) return result;
        bool changed = false;
        if (const LONG result = edit.apply(store, changed); result != ERROR_SUCCESS || !changed) return result;
    }
    const Unwritten unwritten;
    edit.number = unwritten.number();
    std::vector<Edit> edits;
    edits.push_back(std::move(edit));
    return writeEdits(edits, wait, false);
}

// Applies edit through a handle: to the change its connection holds, or
// else as one change of the store, written under the connection's lock, as
// a held change is (RegCloseKey). The edit holds what it needs by value: a
// change may keep it.
LONG editThrough(const HKEY__& handle, Edit edit) {
    if (!handle.connection) return writeEdit(std::move(edit), nullptr);
    const Connection::Hold hold(*handle.connection);
    if (PendingChange* change = handle.connection->change.get()) return editPending(*change, std::move(edit));
    return writeEdit(std::move(edit), &handle.connection->wait);
}

// Fails the change that the connection of key holds, if any: an edit call
// through it ran out of memory.
void failHeldChange(HKEY key) noexcept {
    if (!key || isPredefined(key)) return;
    std::shared_ptr<Connection> connection;
    openKeys().visit(key, [&](const HKEY__& handle) { connection = handle.connection; });
    if (!connection) return;
    const Connection::Hold hold(*connection);
    if (connection->change && connection->change->failure == ERROR_SUCCESS) {
        connection->change->failure = ERROR_NOT_ENOUGH_MEMORY;
    }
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

// An edit call through key: one that runs out of memory, wherever it does,
// fails the change that the key's connection holds whole.
template <typename Call>
LONG editing(HKEY key, Call&& call) noexcept {
    return guarded([&]() -> LONG {
        try {
            return call();
        } catch (const std::bad_alloc&) {
            failHeldChange(key);
            throw;
        }
    });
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
    return editing(key, [&]() -> LONG {
        if (!result || !subKey) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        const std::shared_ptr<Connection> connection = connectionBelow(parent);
        const Connection::Hold hold(*connection);
        // The key is made in the connection's change, or in one that its
        // handle begins and holds, when it makes the key or may write; a
        // handle that only reads an existing key holds none.
        std::unique_ptr<PendingChange> began;
        PendingChange* change = connection->change.get();
        if (!change) {
            began = std::make_unique<PendingChange>();
            if (const LONG status = winshim::registry::readStore(began->view); status != ERROR_SUCCESS) return status;
            change = began.get();
        }
        if (!change->view.find(parent.root, parent.path)) return ERROR_KEY_DELETED;
        const bool exists = change->view.find(parent.root, path) != nullptr;
        if (!exists && !(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        const DWORD outcome = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
        const bool holds = began && (!exists || (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)));
        if (!began || holds) {
            // Made in the change, or made again when it is written, should
            // another process have deleted it meanwhile.
            const Root root = parent.root;
            editPending(*change, Edit{[root, path](Store& store, bool& changed) -> LONG {
                std::size_t made = 0;
                store.create(root, path, made);
                changed = made > 0;
                return ERROR_SUCCESS;
            }}, true);
        }
        *result = newHandle(parent, std::move(path), access, connection, holds);
        if (holds) connection->change = std::move(began);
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
    return editing(key, [&]() -> LONG {
        HKEY__ handle;
        if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
        if (!(handle.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        if (!data && size != 0) return ERROR_INVALID_PARAMETER;
        std::string name = valueName ? valueName : "";
        std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
        std::string value = winshim::registry::valueName(handle.root, handle.path, name);
        return editThrough(handle, Edit{[root = handle.root, path = handle.path, name = std::move(name), type,
                                         bytes = std::move(bytes)](Store& store, bool& changed) -> LONG {
                                            Key* target = store.find(root, path);
                                            if (!target) return ERROR_KEY_DELETED;
                                            target->setValue(name, type, bytes);
                                            changed = true;
                                            return ERROR_SUCCESS;
                                        },
                                        false, std::move(value)});
    });
}

LONG RegDeleteValueA(HKEY key, const char* valueName) {
    return editing(key, [&]() -> LONG {
        HKEY__ handle;
        if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
        if (!(handle.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        std::string name = valueName ? valueName : "";
        std::string value = winshim::registry::valueName(handle.root, handle.path, name);
        return editThrough(handle, Edit{[root = handle.root, path = handle.path, name = std::move(name)](
                                            Store& store, bool& changed) -> LONG {
                                            Key* target = store.find(root, path);
                                            if (!target) return ERROR_KEY_DELETED;
                                            if (!target->removeValue(name)) return ERROR_FILE_NOT_FOUND;
                                            changed = true;
                                            return ERROR_SUCCESS;
                                        },
                                        true, std::move(value)});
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
    return editing(key, [&]() -> LONG {
        if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        return editThrough(parent, Edit{[root = parent.root, parentPath = parent.path, path = std::move(path)](
                                            Store& store, bool& changed) -> LONG {
            if (!store.find(root, parentPath)) return ERROR_KEY_DELETED;
            const Path abovePath(path.begin(), path.end() - 1);
            Key* above = store.find(root, abovePath);
            const Key* target = above ? above->subkey(path.back()) : nullptr;
            if (!target) return ERROR_FILE_NOT_FOUND;
            if (!target->subkeys().empty()) {
                winshim::registry::report(ERROR_KEY_HAS_CHILDREN, {});
                return ERROR_KEY_HAS_CHILDREN;
            }
            changed = above->removeSubkey(path.back());
            return ERROR_SUCCESS;
        }, true});
    });
}

LONG RegCloseKey(HKEY key) {
    return guarded([&]() -> LONG {
        if (isPredefined(key)) return ERROR_SUCCESS;
        const std::unique_ptr<HKEY__> handle = key ? openKeys().remove(key) : nullptr;
        if (!handle) return ERROR_INVALID_HANDLE;
        if (!handle->holdsChange) return ERROR_SUCCESS;
        // Written under the connection's lock: the calls through the
        // connection meanwhile wait for the store with the change in it.
        const Connection::Hold hold(*handle->connection);
        std::unique_ptr<PendingChange> change = std::move(handle->connection->change);
        if (!change) return ERROR_SUCCESS;
        if (change->failure != ERROR_SUCCESS) return change->failure;
        if (!change->edited) return ERROR_SUCCESS;
        const std::vector<Edit> edits = std::move(change->edits);
        const Unwritten unwritten(std::move(change->unwritten));  // until its edits are checked and written
        change.reset();  // the store it read, before the store is read again
        return writeEdits(edits, &handle->connection->wait, true);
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
