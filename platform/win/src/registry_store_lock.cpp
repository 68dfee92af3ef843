#include "registry_store_lock.h"

#include "registry_errors.h"
#include "registry_seams.h"

#include "posix/file_descriptor.h"

#include "registry_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace winshim::registry {

using posixio::FileDescriptor;
using posixio::typeProblem;

namespace {

// Opens the writers' lock file without following a link: made exclusively
// when there is none, else the one there, which must be a regular file of
// this user or of root (one of another user's would let that user hold
// every write off).
LONG openLock(const std::string& lockPath, FileDescriptor& lock, std::string& cause) {
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor file;
    int error = 0;
    // A lock file that is removed between the two opens is made again.
    for (int tries = 0; tries < 3 && !file.valid(); ++tries) {
        file.reset(::open(lockPath.c_str(), kFlags | O_CREAT | O_EXCL, 0600));
        error = errno;
        if (file.valid() || error != EEXIST) break;
        file.reset(::open(lockPath.c_str(), kFlags));
        error = errno;
        if (!file.valid() && error != ENOENT) break;
    }
    if (!file.valid()) {
        struct stat status {};
        if (error == ELOOP && ::lstat(lockPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            cause = lockPath + ": is a symbolic link, which the writers' lock is never opened through";
            return ERROR_ACCESS_DENIED;
        }
        return errorFromErrno(error, lockPath, cause);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return errorFromErrno(errno, lockPath, cause);
    if (const std::string problem = typeProblem(status.st_mode); !problem.empty()) {
        cause = lockPath + ": " + problem;
        return ERROR_ACCESS_DENIED;
    }
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
        cause = lockPath + ": owned by user ID " + std::to_string(status.st_uid) + ", neither this user nor root";
        return ERROR_ACCESS_DENIED;
    }
    lock = std::move(file);
    return ERROR_SUCCESS;
}
}  // namespace

namespace {

// This process's own writes, one after another: a write takes this before
// the lock on the file, so that no write waits on a lock that this process
// holds. A word that a write sets while it is made and futex waits on, so
// that a forked child, where the thread that set it does not run, can find
// it free.
class ProcessWrites {
public:
    bool take(std::chrono::milliseconds wait) {
        std::uint32_t seen = kFree;
        if (m_word.compare_exchange_strong(seen, kTaken)) return true;
        const auto until = std::chrono::steady_clock::now() + wait;
        if (seen != kWaited) seen = m_word.exchange(kWaited);
        while (seen != kFree) {
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) return false;
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
            const timespec timeout{static_cast<time_t>(seconds.count()),
                                   static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
            ::syscall(SYS_futex, &m_word, FUTEX_WAIT_PRIVATE, kWaited, &timeout, nullptr, 0);
            seen = m_word.exchange(kWaited);
        }
        return true;
    }
    void release() {
        if (m_word.exchange(kFree) == kWaited) ::syscall(SYS_futex, &m_word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
    // In a forked child: the write that held it goes on in the parent alone.
    void forget() { m_word.store(kFree); }

private:
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::uint32_t kTaken = 1;
    static constexpr std::uint32_t kWaited = 2;  // taken, and another write may wait for it
    std::atomic<std::uint32_t> m_word{kFree};
};
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

constinit ProcessWrites g_processWrites;
constinit std::mutex g_processState;
// The descriptor of the writers' lock while this process opens or holds it,
// else -1; changed under g_processState.
constinit int g_lockDescriptor = -1;

void beforeFork() noexcept { g_processState.lock(); }
void afterForkInParent() noexcept { g_processState.unlock(); }
// The child shares the parent's open lock file through its copy of the
// descriptor: closed (not unlocked, which would let the parent's lock go),
// it holds nothing.
void afterForkInChild() noexcept {
    if (g_lockDescriptor >= 0) ::close(g_lockDescriptor);
    g_lockDescriptor = -1;
    g_processWrites.forget();
    g_processState.unlock();
}

bool forkHandled() noexcept { return ::pthread_atfork(beforeFork, afterForkInParent, afterForkInChild) == 0; }

// Set up as the program (or a module) is loaded; a write that finds it
// failed tries again.
std::atomic<bool> g_forkHandled{forkHandled()};

std::string waitWords() {
    return " (a write waits " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLockWait).count()) +
           " s for it at most)";
}

}  // namespace

std::mutex& processState() { return g_processState; }

LONG WritersLock::take(const std::string& path, std::chrono::milliseconds wait, LockWait* shared, std::string& cause) {
    const std::string lockPath = path + ".lock";
    const auto start = seams::now();
    if (!g_processWrites.take(wait)) {
        cause = lockPath + ": another write of this process holds the writers' lock" + waitWords();
        return ERROR_LOCK_VIOLATION;
    }
    struct Taken {
        bool kept = false;
        ~Taken() {
            if (!kept) g_processWrites.release();
        }
    } taken;
    if (!g_forkHandled && !(g_forkHandled = forkHandled())) {
        cause = lockPath + ": " + kOutOfMemory;
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    FileDescriptor file;
    {
        // A child forked from here on closes the descriptor as it starts.
        const std::lock_guard state(g_processState);
        if (const LONG result = openLock(lockPath, file, cause); result != ERROR_SUCCESS) return result;
        g_lockDescriptor = file.get();
    }
    const auto forget = [&] {
        const std::lock_guard state(g_processState);
        g_lockDescriptor = -1;
        file.reset();
    };
    for (auto step = std::chrono::milliseconds(1); ::flock(file.get(), LOCK_EX | LOCK_NB) != 0;) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            const int error = errno;
            forget();
            return errorFromErrno(error, lockPath, cause);
        }
        const auto left = wait - std::chrono::duration_cast<std::chrono::milliseconds>(seams::now() - start);
        if (left <= std::chrono::milliseconds(0)) {
            forget();
            if (shared) shared->settle(false);
            cause = lockPath + ": another process holds the writers' lock" + waitWords();
            return ERROR_LOCK_VIOLATION;
        }
        seams::pause(std::min(step, left));
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
    if (shared) shared->settle(true);
    m_file = std::move(file);
    m_process = ::getpid();
    taken.kept = true;
    return ERROR_SUCCESS;
}

bool WritersLock::held() const { return m_file.valid() && m_process == ::getpid(); }

void WritersLock::release() noexcept {
    if (!m_file.valid()) return;
    if (m_process != ::getpid()) {
        // Taken in the parent before this child was forked: the child closed
        // its copy as it started, and the parent lets the lock go.
        m_file.release();
        return;
    }
    {
        const std::lock_guard state(g_processState);
        ::flock(m_file.get(), LOCK_UN);
        m_file.reset();
        g_lockDescriptor = -1;
    }
    g_processWrites.release();
}

}  // namespace winshim::registry
