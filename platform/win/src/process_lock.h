// A lock of this process's threads that a forked child finds free, without
// fork handlers: its word holds the holder's process token
// (process_token.h), so a process that finds another's there (an
// ancestor's: the holder is a thread the child does not have) takes it as
// free. What it guards may then be half changed: a holder that changes it
// says so as it takes the lock, and the one that takes it over learns of
// it. A free lock is taken and let go by atomic instructions alone (and
// the getpid of processToken where the kernel does not zero the token's
// page in a child); a system call only waits or wakes.
#pragma once

#include "process_token.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace winshim {

class ProcessLock {
public:
    enum class Taken {
        Free,              // held by none, or by a thread of this process until it let go
        FromAnother,       // taken over from another process, whose holder did not change what it guards
        FromAnotherEdit,   // taken over from another process, whose holder was changing what it guards
        TimedOut,          // a thread of this process held it throughout the wait
    };

    constexpr ProcessLock() = default;
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    // Takes the lock, to change what it guards when changes says so;
    // waits until until when given, else as long as it takes.
    Taken take(bool changes, const std::chrono::steady_clock::time_point* until = nullptr) noexcept;
    void release() noexcept;

private:
    // The word: 0, or the holder's process token, with whether it changes
    // what the lock guards and whether a thread may wait for it.
    static constexpr std::uint32_t kProcess = kLargestProcessToken;
    static constexpr std::uint32_t kChanging = 1u << 30;
    static constexpr std::uint32_t kWaited = 1u << 31;
    std::atomic<std::uint32_t> m_word{0};
};

// Holds a ProcessLock while it lives; taken() tells how it was taken.
class ProcessLockHold {
public:
    ProcessLockHold(ProcessLock& lock, bool changes) : m_lock(lock), m_taken(lock.take(changes)) {}
    ~ProcessLockHold() { m_lock.release(); }
    ProcessLockHold(const ProcessLockHold&) = delete;
    ProcessLockHold& operator=(const ProcessLockHold&) = delete;
    ProcessLock::Taken taken() const { return m_taken; }

private:
    ProcessLock& m_lock;
    ProcessLock::Taken m_taken;
};

}  // namespace winshim
