#include "process_lock.h"

#include "process_token.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace winshim {

namespace {

// Waits while the word holds expected, until until (when given): false once
// that has passed.
bool waitWhile(std::atomic<std::uint32_t>& word, std::uint32_t expected,
               const std::chrono::steady_clock::time_point* until) noexcept {
    timespec timeout{};
    if (until) {
        const auto left = *until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        timeout = {static_cast<time_t>(seconds.count()),
                   static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    }
    ::syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, expected, until ? &timeout : nullptr, nullptr, 0);
    return true;
}

}  // namespace

ProcessLock::Taken ProcessLock::take(bool changes, const std::chrono::steady_clock::time_point* until) noexcept {
    const std::uint32_t self = processToken();
    const std::uint32_t mine = self | (changes ? kChanging : 0);
    std::uint32_t seen = 0;
    if (m_word.compare_exchange_strong(seen, mine, std::memory_order_acquire)) return Taken::Free;
    // Once this thread has waited, others may wait too: the word keeps saying so.
    std::uint32_t waited = 0;
    for (;;) {
        if (seen == 0 || (seen & kProcess) != self) {
            // Free, or held by a thread of another process, which goes on
            // there alone.
            if (m_word.compare_exchange_weak(seen, mine | waited, std::memory_order_acquire)) {
                if (seen == 0) return Taken::Free;
                return seen & kChanging ? Taken::FromAnotherEdit : Taken::FromAnother;
            }
            continue;
        }
        if (!(seen & kWaited) && !m_word.compare_exchange_weak(seen, seen | kWaited, std::memory_order_relaxed)) {
            continue;
        }
        waited = kWaited;
        if (!waitWhile(m_word, seen | kWaited, until)) return Taken::TimedOut;
        seen = m_word.load(std::memory_order_relaxed);
    }
}

void ProcessLock::release() noexcept {
    if (m_word.exchange(0, std::memory_order_release) & kWaited) {
        ::syscall(SYS_futex, &m_word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
}

}  // namespace winshim
