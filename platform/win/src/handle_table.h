// Owns the objects behind opaque handles, so that a handle that was never
// handed out, or was closed already, is told apart instead of being used.
#pragma once

#include "process_lock.h"

#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

namespace winshim {

// Guarded by a lock of its own, which a forked child finds free: a child
// forked while its parent added or removed a handle finds no handles (what
// they were is not known whole there).
template <typename Object>
class HandleTable {
public:
    HandleTable() { new (m_storage) Objects(); }
    ~HandleTable() { objects().~Objects(); }
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Takes the object; its address is the handle.
    Object* add(std::unique_ptr<Object> object) {
        Object* handle = object.get();
        const Hold hold(*this, true);
        objects().emplace(handle, std::move(object));
        return handle;
    }

    // Gives the object back to be destroyed; null for an unknown handle.
    std::unique_ptr<Object> remove(const void* handle) {
        const Hold hold(*this, true);
        const auto found = objects().find(handle);
        if (found == objects().end()) return nullptr;
        std::unique_ptr<Object> object = std::move(found->second);
        objects().erase(found);
        return object;
    }

    // A copy of the object; false for an unknown handle.
    bool copy(const void* handle, Object& out) {
        const Hold hold(*this, false);
        const auto found = objects().find(handle);
        if (found == objects().end()) return false;
        out = *found->second;
        return true;
    }

    // Runs visit on the object in place, which it must not change; false
    // for an unknown handle.
    template <typename Visit>
    bool visit(const void* handle, Visit&& visit) {
        const Hold hold(*this, false);
        const auto found = objects().find(handle);
        if (found == objects().end()) return false;
        visit(*found->second);
        return true;
    }

private:
    using Objects = std::unordered_map<const void*, std::unique_ptr<Object>>;

    // Holds the lock; an empty table when the one there may be half changed.
    class Hold {
    public:
        Hold(HandleTable& table, bool changes) : m_hold(table.m_lock, changes) {
            // Left as it is: it cannot be freed.
            if (m_hold.taken() == ProcessLock::Taken::FromAnotherEdit) new (table.m_storage) Objects();
        }

    private:
        ProcessLockHold m_hold;
    };

    Objects& objects() { return *std::launder(reinterpret_cast<Objects*>(m_storage)); }

    ProcessLock m_lock;
    alignas(Objects) unsigned char m_storage[sizeof(Objects)];
};

}  // namespace winshim
