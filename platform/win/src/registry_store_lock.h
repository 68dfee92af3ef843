// The writers' lock: what makes the changes of the store from different
// processes one after the other.
#pragma once

#include "posix/file_descriptor.h"
#include "win/windows.h"

#include <atomic>
#include <chrono>
#include <cstdint>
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

// The writers' lock, held while a change of the store is made, from reading
// the store to replacing it: an advisory lock on a file beside the store,
// for the writes of other processes, taken after this process's own writes
// have let go, one at a time, so that no write waits on a lock that this
// process holds. It is a flock lock, as every copy of the stand-ins before
// took: the program's copy and a module's exclude each other by it, in one
// process too (a process's record locks would not, and any close of the
// file by either copy would let them go). Such a lock belongs to the open
// file, which a forked child shares: the lock is unlocked before it is
// closed, so that a child's copy of the descriptor holds nothing once the
// parent's write is done, and a child's first write closes that copy (as
// the child's end does), so that nothing of a write its parent never ended
// is left held; the order of the parent's writes does not hold the child's
// up. Released when it is destroyed.
class WritersLock {
public:
    WritersLock() = default;
    WritersLock(const WritersLock&) = delete;
    WritersLock& operator=(const WritersLock&) = delete;
    ~WritersLock() { release(); }

    // Takes the lock for the store at path, waiting as long as wait at most:
    // a lock held longer is a failure that says so, and one that shared,
    // when given, keeps.
    LONG take(const std::string& path, std::chrono::milliseconds wait, LockWait* shared, std::string& cause);
    // Held by this process (a child forked meanwhile holds nothing).
    bool held() const;
    void release() noexcept;

private:
    posixio::FileDescriptor m_file;
    std::uint32_t m_process = 0;  // the token of the process that took it (process_token.h)
};

}  // namespace winshim::registry
