// The writers' lock: what makes the changes of the store from different
// processes one after the other.
#pragma once

#include "posix/file_descriptor.h"
#include "win/windows.h"

#include <atomic>
#include <chrono>
#include <string>

namespace winshim::registry {

// How long a write waits for another process's writers' lock.
constexpr std::chrono::milliseconds kLockWait = std::chrono::seconds(10);

// The wait for another process's writers' lock that the writes through the
// keys of one connection share: once a write's wait has run out, the next
// ones try the lock once, without waiting, until one of them gets it; so a
// lock held throughout costs a run of writes one wait, not one each.
class LockWait {
public:
    std::chrono::milliseconds left() const { return m_ranOut ? std::chrono::milliseconds(0) : kLockWait; }
    void settle(bool locked) { m_ranOut = !locked; }

private:
    std::atomic<bool> m_ranOut{false};
};

// The writers' lock: an advisory lock on a file beside the store, held from
// reading the store to replacing it. A lock that another process holds
// longer than the wait is a failure that says so, and one that shared, when
// given, keeps.
LONG lockStore(const std::string& path, std::chrono::milliseconds wait, LockWait* shared,
               posixio::FileDescriptor& lock, std::string& cause);

}  // namespace winshim::registry
