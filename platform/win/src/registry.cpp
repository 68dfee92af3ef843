// The registry calls on top of the store file.
#include "handle_table.h"
#include "process_lock.h"
#include "registry_edit_order.h"
#include "registry_store.h"

#include "win/registry_store_access.h"
#include "win/windows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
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
using winshim::registry::Reports;
using winshim::registry::Root;
using winshim::registry::Store;
using winshim::registry::Unwritten;
using winshim::registry::Value;

// An edit of the store, made in what a connection sees and written on the
// store. One made again on the store as it is then (a held change's, as
// its handle is closed, and one written at once through a connection that
// sees edits not yet written) finds its work done when what it removes is
// gone already. An edit of a value is numbered in this process's order of
// edits (registry_edit_order.h) as it is made.
struct Edit {
    explicit Edit(Change edit, bool removing = false, std::string ofValue = {})
        : apply(std::move(edit)), removes(removing), value(std::move(ofValue)) {}

    Change apply;
    bool removes = false;
    std::string value;  // valueName() of the value it sets or deletes; empty for a key's edit
    std::uint64_t number = 0;
};

// Edits of a connection not yet written. Either the change that a key
// handle made by RegCreateKeyExA holds, when it made its key or may write
// through it, from then until it is closed: its edits, made again on the
// store under the writers' lock in one write as it is closed, once one of
// them changed something (an edit of a value that this process has since
// written a later edit of left out); an edit call through the handle that
// fails for want of memory fails it (nothing of it is written, and no
// later edit through the handle is made). Or an edit that its call writes
// at once, while its write is on its way.
struct Pending {
    std::uint64_t handle = 0;  // the number of the handle's change; 0 for an edit on its way
    std::vector<Edit> edits;
    bool edited = false;
    bool closing = false;  // its handle is closed, its write on its way
    LONG failure = ERROR_SUCCESS;
    Unwritten unwritten;  // its edits are numbered after it
};

// What the handles opened from one predefined root share: the wait for the
// writers' lock, and what the connection sees: the store with the edits of
// the connection not yet written (the changes its handles hold, and the
// edits written at once while their writes are on their way) made on it in
// the order they were made, so that once a call has answered, every later
// call through the connection, on any thread, sees its edit. A handle's
// change is its own: its close writes it and answers for it; an edit
// through a handle that holds none is written by its own call. The lock is
// held while what the connection sees is read or changed, never while a
// write waits for the writers' lock nor while the program's collector is
// called. A forked child finds it free: a child forked while its parent was
// changing the state drops it (what it was is not known whole there).
struct Connection {
    struct State {
        std::list<Pending> pending;
        // The store as read with every pending edit of a change that has
        // not failed made on it, made when a call needs it and dropped when
        // an edit in it fails or nothing is pending.
        std::unique_ptr<Store> view;
        std::uint64_t lastChange = 0;
    };

    LockWait wait;
    winshim::ProcessLock lock;
    std::unique_ptr<State> state;  // made when first needed

    class Hold {
    public:
        explicit Hold(Connection& connection, bool changes = true) : m_hold(connection.lock, changes) {
            // Left as it is: it cannot be freed.
            if (m_hold.taken() == winshim::ProcessLock::Taken::FromAnotherEdit) (void)connection.state.release();
        }

    private:
        winshim::ProcessLockHold m_hold;
    };
};

// What a key handle stands for: a key of one root, named by its path, the
// rights it was opened with, its connection, and the change it holds. A
// handle opened from a predefined root (RegConnectRegistryA's among them)
// starts a connection; one opened from another handle joins that one's.
// The predefined roots are handles too, without a connection: their writes
// each are one change and wait on their own.
struct HKEY__ {
    Root root = Root::LocalMachine;
    Path path;
    REGSAM access = 0;
    std::shared_ptr<Connection> connection;
    std::uint64_t change = 0;  // the number of the change it holds, written when it is closed; 0 for none
};

namespace {

constinit HKEY__ g_localMachine{Root::LocalMachine, {}, KEY_ALL_ACCESS, nullptr, 0};
constinit HKEY__ g_currentUser{Root::CurrentUser, {}, KEY_ALL_ACCESS, nullptr, 0};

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
               std::uint64_t change = 0) {
    return openKeys().add(
        std::make_unique<HKEY__>(HKEY__{parent.root, std::move(path), access, std::move(connection), change}));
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

// The edit that makes a key and what is missing above it.
Edit keyMade(Root root, Path path) {
    return Edit{[root, path = std::move(path)](Store& store, bool& changed) -> LONG {
        std::size_t made = 0;
        store.create(root, path, made);
        changed = made > 0;
        return ERROR_SUCCESS;
    }};
}

// The connection's state, made when it has none. Under its lock.
Connection::State& stateOf(Connection& connection) {
    if (!connection.state) connection.state = std::make_unique<Connection::State>();
    return *connection.state;
}

bool hasPending(const Connection& connection) { return connection.state && !connection.state->pending.empty(); }

// Drops what the connection sees once nothing is pending. Under its lock.
void settle(Connection::State& state) noexcept {
    if (state.pending.empty()) state.view.reset();
}

// The change numbered change of the connection; null when it is none of
// its pending changes (its state dropped as this process was forked while
// a thread of its parent changed it). Under its lock.
Pending* heldChange(Connection& connection, std::uint64_t change) {
    if (!connection.state) return nullptr;
    for (Pending& pending : connection.state->pending) {
        if (pending.handle == change) return &pending;
    }
    return nullptr;
}

// What a connection that has edits pending sees, made when it is not
// there: the store read now, with every pending edit of a change that has
// not failed made on it in the order they were made (one that cannot be
// made, as what it edits is gone, left out). Under its lock.
LONG viewOf(Connection& connection, Reports& reports, Store*& seen) {
    Connection::State& state = *connection.state;
    if (!state.view) {
        auto store = std::make_unique<Store>();
        if (const LONG result = winshim::registry::readStore(*store, reports); result != ERROR_SUCCESS) return result;
        std::vector<const Edit*> edits;
        for (const Pending& pending : state.pending) {
            if (pending.failure != ERROR_SUCCESS) continue;
            for (const Edit& edit : pending.edits) edits.push_back(&edit);
        }
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Edit* a, const Edit* b) { return a->number < b->number; });
        for (const Edit* edit : edits) {
            bool changed = false;
            static_cast<void>(edit->apply(*store, changed));
        }
        state.view = std::move(store);
    }
    seen = state.view.get();
    return ERROR_SUCCESS;
}

// Makes an edit in what a connection sees: its answer. An edit that runs
// out of memory half-way drops what the connection sees, to be made again.
// Under its lock.
LONG editView(Connection::State& state, Store& seen, const Edit& edit, bool& changed) {
    try {
        return edit.apply(seen, changed);
    } catch (...) {
        state.view.reset();
        throw;
    }
}

// Room for one more edit, so that keeping an edit made takes no memory.
void roomForOne(std::vector<Edit>& edits) {
    if (edits.size() == edits.capacity()) edits.reserve(edits.size() < 4 ? 4 : 2 * edits.size());
}

// Makes an edit in the change a handle holds, in what its connection sees,
// and keeps it to be made again when the change is written, when it
// changed something or always is to be made. Under the connection's lock.
LONG editHeld(Connection::State& state, Store& seen, Pending& change, Edit edit, bool always = false) {
    roomForOne(change.edits);
    bool changed = false;
    if (const LONG result = editView(state, seen, edit, changed); result != ERROR_SUCCESS) return result;
    if (changed || always) {
        edit.number = editOrder().next();
        change.edits.push_back(std::move(edit));
    }
    change.edited = change.edited || changed;
    return ERROR_SUCCESS;
}

// Runs read on the store as a handle sees it, with the handle's own key:
// what its connection sees while it has edits pending, or else the store as
// it is now.
template <typename Read>
LONG readThrough(const HKEY__& handle, Reports& reports, Read&& read) {
    const auto readKey = [&](const Store& store) -> LONG {
        const Key* key = store.find(handle.root, handle.path);
        return key ? read(store, *key) : ERROR_KEY_DELETED;
    };
    if (handle.connection) {
        Connection& connection = *handle.connection;
        bool pending = false;
        {
            const Connection::Hold hold(connection, false);
            pending = hasPending(connection);
            if (pending && connection.state->view) return readKey(*connection.state->view);
        }
        if (pending) {
            const Connection::Hold hold(connection);
            if (hasPending(connection)) {
                Store* seen = nullptr;
                if (const LONG result = viewOf(connection, reports, seen); result != ERROR_SUCCESS) return result;
                return readKey(*seen);
            }
        }
    }
    Store store;
    if (const LONG result = winshim::registry::readStore(store, reports); result != ERROR_SUCCESS) return result;
    return readKey(store);
}

// Writes edits on the store as it is now, in one change of the store: the
// first edit that cannot be made fails it whole, but one made again that
// removes what is gone already finds its work done. An edit of a value of
// which this process has written a later edit is left out.
LONG writeEdits(const std::vector<Edit>& edits, LockWait* wait, bool again, Reports& reports) {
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
        wait, reports, &written);
}

// Writes an edit judged on the store as it is, as one change of the store.
// An edit that removes something is tried on the store first: one that
// fails or changes nothing does not touch the store file.
LONG writeAtOnce(const std::vector<Edit>& edits, LockWait* wait, Reports& reports) {
    if (edits.front().removes) {
        Store store;  // freed before the change reads the store again
        if (const LONG result = winshim::registry::readStore(store, reports); result != ERROR_SUCCESS) return result;
        bool changed = false;
        if (const LONG result = edits.front().apply(store, changed); result != ERROR_SUCCESS || !changed) {
            return result;
        }
    }
    return writeEdits(edits, wait, false, reports);
}

// An edit of a connection on its way to the store, pending while it lives:
// its entry is removed at its end, and what the connection sees dropped
// unless it holds: the edit was written, or is not in it.
class OnItsWay {
public:
    explicit OnItsWay(Connection& connection) : m_connection(connection) {}
    ~OnItsWay() {
        if (!m_added) return;
        const Connection::Hold hold(m_connection);
        if (!m_connection.state) return;  // dropped as this process was forked
        Connection::State& state = *m_connection.state;
        state.pending.erase(m_entry);
        if (!m_holds) state.view.reset();
        settle(state);
    }
    OnItsWay(const OnItsWay&) = delete;
    OnItsWay& operator=(const OnItsWay&) = delete;

    // Adds its entry. Under the connection's lock.
    Pending& add(Connection::State& state) {
        m_entry = state.pending.emplace(state.pending.end());
        m_added = true;
        return *m_entry;
    }
    void viewHolds() { m_holds = true; }

private:
    Connection& m_connection;
    std::list<Pending>::iterator m_entry;
    bool m_added = false;
    bool m_holds = false;
};

// Applies an edit through a handle: kept by the change the handle holds,
// or else written at once by this call. A write at once through a
// connection that has edits pending is judged on what the connection sees,
// and made again then on the store as it is, with the key whose value it
// sets made where the store lacks it; the edit stays in what the
// connection sees while its write is on its way. No lock is held while it
// is written. The edit holds what it needs by value: a change may keep it.
LONG editThrough(const HKEY__& handle, Edit edit, Reports& reports) {
    if (!handle.connection) {
        std::vector<Edit> edits;
        const Unwritten unwritten;
        edit.number = unwritten.number();
        edits.push_back(std::move(edit));
        return writeAtOnce(edits, nullptr, reports);
    }
    Connection& connection = *handle.connection;
    OnItsWay onItsWay(connection);
    const Pending* entry = nullptr;
    bool again = false;
    {
        const Connection::Hold hold(connection);
        Connection::State& state = stateOf(connection);
        if (handle.change != 0) {
            Pending* change = heldChange(connection, handle.change);
            if (!change) return ERROR_LOCK_VIOLATION;
            if (change->closing) return ERROR_INVALID_HANDLE;
            if (change->failure != ERROR_SUCCESS) return change->failure;
            Store* seen = nullptr;
            if (const LONG result = viewOf(connection, reports, seen); result != ERROR_SUCCESS) return result;
            return editHeld(state, *seen, *change, std::move(edit));
        }
        again = !state.pending.empty();
        Store* seen = nullptr;
        if (again) {
            if (const LONG result = viewOf(connection, reports, seen); result != ERROR_SUCCESS) return result;
        }
        Pending& added = onItsWay.add(state);
        added.edits.reserve(2);
        edit.number = added.unwritten.number();
        if (again) {
            bool changed = false;
            const LONG result = editView(state, *seen, edit, changed);
            if (result != ERROR_SUCCESS || !changed) {
                onItsWay.viewHolds();
                return result;
            }
            if (!edit.removes) {
                added.edits.push_back(keyMade(handle.root, handle.path));
                added.edits.back().number = edit.number;
            }
        }
        added.edits.push_back(std::move(edit));
        entry = &added;
    }
    const LONG result = again ? writeEdits(entry->edits, &connection.wait, true, reports)
                              : writeAtOnce(entry->edits, &connection.wait, reports);
    if (result == ERROR_SUCCESS) onItsWay.viewHolds();
    return result;
}

// Fails the change that key holds, if any: an edit call through it ran
// out of memory.
void failHeldChange(HKEY key) noexcept {
    if (!key || isPredefined(key)) return;
    std::shared_ptr<Connection> connection;
    std::uint64_t change = 0;
    openKeys().visit(key, [&](const HKEY__& handle) {
        connection = handle.connection;
        change = handle.change;
    });
    if (!connection || change == 0) return;
    const Connection::Hold hold(*connection);
    Pending* held = heldChange(*connection, change);
    if (!held || held->failure != ERROR_SUCCESS) return;
    held->failure = ERROR_NOT_ENOUGH_MEMORY;
    connection->state->view.reset();
}

// The key of a handle opened for reading values, as the handle sees it.
template <typename Read>
LONG readValuesOf(HKEY key, Reports& reports, Read&& read) {
    HKEY__ handle;
    if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
    if (!(handle.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return readThrough(handle, reports, [&](const Store&, const Key& target) { return read(target); });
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
// reported as the cause. The failure a call met goes to the program's
// collector once it holds no lock.
template <typename Call>
LONG guarded(Call&& call) noexcept {
    Reports reports;
    LONG result = ERROR_SUCCESS;
    try {
        result = call(reports);
    } catch (const std::bad_alloc&) {
        result = ERROR_NOT_ENOUGH_MEMORY;
        reports.deliver();
        winshim::registry::report(ERROR_NOT_ENOUGH_MEMORY, winshim::registry::kOutOfMemory);
    } catch (...) {
        result = ERROR_BADDB;
    }
    reports.deliver();
    return result;
}

// An edit call through key: one that runs out of memory, wherever it does,
// fails the change that the key holds whole.
template <typename Call>
LONG editing(HKEY key, Call&& call) noexcept {
    return guarded([&](Reports& reports) -> LONG {
        try {
            return call(reports);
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
    return guarded([&](Reports&) -> LONG {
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
    return guarded([&](Reports& reports) -> LONG {
        if (!result || !subKey) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        const std::shared_ptr<Connection> connection = connectionBelow(parent);
        const Connection::Hold hold(*connection);
        Connection::State& state = stateOf(*connection);
        // Judged on what the connection sees.
        Store* seen = nullptr;
        std::unique_ptr<Store> read;
        if (!state.pending.empty()) {
            if (const LONG status = viewOf(*connection, reports, seen); status != ERROR_SUCCESS) return status;
        } else {
            read = std::make_unique<Store>();
            if (const LONG status = winshim::registry::readStore(*read, reports); status != ERROR_SUCCESS) {
                return status;
            }
            seen = read.get();
        }
        if (!seen->find(parent.root, parent.path)) return ERROR_KEY_DELETED;
        const bool exists = seen->find(parent.root, path) != nullptr;
        if (!exists && !(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        const DWORD outcome = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
        // A handle that makes its key or may write holds a change of its
        // own, which makes the key (again when it is written, should another
        // process have deleted it meanwhile); one that only reads an
        // existing key holds none.
        const bool holds = !exists || (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY));
        if (!holds) {
            *result = newHandle(parent, std::move(path), access, connection);
        } else {
            struct Began {
                Connection::State& state;
                std::list<Pending>::iterator entry;
                bool kept = false;
                ~Began() {
                    if (kept) return;
                    state.pending.erase(entry);
                    state.view.reset();
                }
            } began{state, state.pending.emplace(state.pending.end())};
            began.entry->handle = ++state.lastChange;
            // Nothing was pending: what the connection sees is the store as read.
            if (read) state.view = std::move(read);
            if (const LONG status = editHeld(state, *seen, *began.entry, keyMade(parent.root, path), true);
                status != ERROR_SUCCESS) {
                return status;
            }
            *result = newHandle(parent, std::move(path), access, connection, began.entry->handle);
            began.kept = true;
        }
        if (disposition) *disposition = outcome;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result) {
    return guarded([&](Reports& reports) -> LONG {
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        const LONG found = readThrough(parent, reports, [&](const Store& store, const Key&) {
            return store.find(parent.root, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
        if (found != ERROR_SUCCESS) return found;
        *result = newHandle(parent, std::move(path), access, connectionBelow(parent));
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size) {
    return editing(key, [&](Reports& reports) -> LONG {
        HKEY__ handle;
        if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
        if (!(handle.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        if (!data && size != 0) return ERROR_INVALID_PARAMETER;
        std::string name = valueName ? valueName : "";
        std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
        std::string value = winshim::registry::valueName(handle.root, handle.path, name);
        return editThrough(handle,
                           Edit{[root = handle.root, path = handle.path, name = std::move(name), type,
                                 bytes = std::move(bytes)](Store& store, bool& changed) -> LONG {
                                    Key* target = store.find(root, path);
                                    if (!target) return ERROR_KEY_DELETED;
                                    target->setValue(name, type, bytes);
                                    changed = true;
                                    return ERROR_SUCCESS;
                                },
                                false, std::move(value)},
                           reports);
    });
}

LONG RegDeleteValueA(HKEY key, const char* valueName) {
    return editing(key, [&](Reports& reports) -> LONG {
        HKEY__ handle;
        if (const LONG status = resolve(key, handle); status != ERROR_SUCCESS) return status;
        if (!(handle.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        std::string name = valueName ? valueName : "";
        std::string value = winshim::registry::valueName(handle.root, handle.path, name);
        return editThrough(handle,
                           Edit{[root = handle.root, path = handle.path, name = std::move(name)](
                                    Store& store, bool& changed) -> LONG {
                                    Key* target = store.find(root, path);
                                    if (!target) return ERROR_KEY_DELETED;
                                    if (!target->removeValue(name)) return ERROR_FILE_NOT_FOUND;
                                    changed = true;
                                    return ERROR_SUCCESS;
                                },
                                true, std::move(value)},
                           reports);
    });
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, LPBYTE data,
                      DWORD* size) {
    return guarded([&](Reports& reports) -> LONG {
        return readValuesOf(key, reports, [&](const Key& target) -> LONG {
            const Value* value = target.value(valueName ? valueName : "");
            if (!value) return ERROR_FILE_NOT_FOUND;
            return answerValue(*value, type, data, size);
        });
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD* reserved,
                   DWORD* type, LPBYTE data, DWORD* size) {
    return guarded([&](Reports& reports) -> LONG {
        if (!valueName || !valueNameSize) return ERROR_INVALID_PARAMETER;
        return readValuesOf(key, reports, [&](const Key& target) -> LONG {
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
    return editing(key, [&](Reports& reports) -> LONG {
        if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(key, subKey, parent, path); status != ERROR_SUCCESS) return status;
        const LONG result = editThrough(
            parent,
            Edit{[root = parent.root, parentPath = parent.path, path = std::move(path)](Store& store,
                                                                                      bool& changed) -> LONG {
                     if (!store.find(root, parentPath)) return ERROR_KEY_DELETED;
                     const Path abovePath(path.begin(), path.end() - 1);
                     Key* above = store.find(root, abovePath);
                     const Key* target = above ? above->subkey(path.back()) : nullptr;
                     if (!target) return ERROR_FILE_NOT_FOUND;
                     if (!target->subkeys().empty()) return ERROR_KEY_HAS_CHILDREN;
                     changed = above->removeSubkey(path.back());
                     return ERROR_SUCCESS;
                 },
                 true},
            reports);
        if (result == ERROR_KEY_HAS_CHILDREN) reports.add(result, {});
        return result;
    });
}

LONG RegCloseKey(HKEY key) {
    return guarded([&](Reports& reports) -> LONG {
        if (isPredefined(key)) return ERROR_SUCCESS;
        const std::unique_ptr<HKEY__> handle = key ? openKeys().remove(key) : nullptr;
        if (!handle) return ERROR_INVALID_HANDLE;
        if (handle->change == 0) return ERROR_SUCCESS;
        Connection& connection = *handle->connection;
        Pending* change = nullptr;
        {
            const Connection::Hold hold(connection);
            change = heldChange(connection, handle->change);
            // Dropped as this process was forked while a thread of its
            // parent, which made the change, was changing the connection.
            if (!change) return ERROR_LOCK_VIOLATION;
            Connection::State& state = *connection.state;
            if (change->failure != ERROR_SUCCESS || !change->edited) {
                const LONG failure = change->failure;
                state.pending.remove_if([&](const Pending& pending) { return &pending == change; });
                if (failure != ERROR_SUCCESS) state.view.reset();
                settle(state);
                return failure;
            }
            // Stays in what the connection sees until it is written, but
            // for the change alone: the store it read is freed before the
            // store is read again.
            change->closing = true;
            if (state.pending.size() == 1) state.view.reset();
        }
        const LONG result = writeEdits(change->edits, &connection.wait, true, reports);
        const Connection::Hold hold(connection);
        if (Connection::State* state = connection.state.get()) {
            state->pending.remove_if([&](const Pending& pending) { return &pending == change; });
            if (result != ERROR_SUCCESS) state->view.reset();
            settle(*state);
        }
        return result;
    });
}

LONG winshim::readRegistryKey(HKEY root, const char* subKey, std::vector<RegistryKeyValue>& values) {
    return guarded([&](Reports& reports) -> LONG {
        values.clear();
        HKEY__ parent;
        Path path;
        if (const LONG status = locateSubKey(root, subKey, parent, path); status != ERROR_SUCCESS) return status;
        return readThrough(parent, reports, [&](const Store& store, const Key&) -> LONG {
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
