// Owns the objects behind opaque handles, so that a handle that was never
// handed out, or was closed already, is told apart instead of being used.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace winshim {

template <typename Object>
class HandleTable {
public:
    // Guarded by its own mutex, or by shared.
    explicit HandleTable(std::mutex* shared = nullptr) : m_mutex(shared ? *shared : m_own) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Takes the object; its address is the handle.
    Object* add(std::unique_ptr<Object> object) {
        Object* handle = object.get();
        const std::lock_guard lock(m_mutex);
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    // Gives the object back to be destroyed; null for an unknown handle.
    std::unique_ptr<Object> remove(const void* handle) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end()) return nullptr;
        std::unique_ptr<Object> object = std::move(found->second);
        m_objects.erase(found);
        return object;
    }

    // A copy of the object; false for an unknown handle.
    bool copy(const void* handle, Object& out) const {
        const std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end()) return false;
        out = *found->second;
        return true;
    }

    // Runs visit on the object in place; false for an unknown handle.
    template <typename Visit>
    bool visit(const void* handle, Visit&& visit) const {
        const std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end()) return false;
        visit(*found->second);
        return true;
    }

private:
    std::mutex m_own;
    std::mutex& m_mutex;
    std::unordered_map<const void*, std::unique_ptr<Object>> m_objects;
};

}  // namespace winshim
