#include "registry_store_lock.h"

#include "process_lock.h"
#include "process_token.h"
#include "registry_errors.h"
#include "registry_seams.h"

#include "posix/file_descriptor.h"

#include "registry_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// This process's own writes, one after another: held by the thread whose
// write holds the file's lock, from before it takes that lock until it lets
// it go, so that no write waits on the file's lock that this process holds
// (it waits here, for a change being made); a try that finds the file's
// lock held by another process lets it go before it waits. A child forked
// during a write finds it free: the write goes on in the parent alone.
constinit ProcessLock g_processWrites;

// The writers' lock's descriptor while a write of this process opens or
// holds it, else -1, with the file it is open on; set under
// g_processWrites, read by a process that takes it over from its parent.
// A child's copy of a descriptor whose lock the parent took shares that
// lock, so it is closed (not unlocked, which would let the parent's lock
// go) as the child takes the writes over.
constinit std::atomic<int> g_lockDescriptor{-1};
constinit std::atomic<dev_t> g_lockDevice{0};
constinit std::atomic<ino_t> g_lockInode{0};

void closeInheritedLock() noexcept {
    const int descriptor = g_lockDescriptor.exchange(-1);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && status.st_dev == g_lockDevice.load() &&
        status.st_ino == g_lockInode.load()) {
        ::close(descriptor);
    }
}

std::string waitWords() {
    return " (a write waits " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLockWait).count()) +
           " s for it at most)";
}

// One try at the lock: this process's writes taken first (waiting until
// until for a change of this process being made), then the file's lock
// without waiting. Answers ERROR_SUCCESS with the lock held in locked, or
// the failure; busy, with nothing held, when another process holds it.
LONG tryLock(const std::string& lockPath, const std::chrono::steady_clock::time_point& until, FileDescriptor& locked,
             bool& busy, std::string& cause) {
    busy = false;
    switch (g_processWrites.take(true, &until)) {
    case ProcessLock::Taken::TimedOut:
        cause = lockPath + ": another write of this process holds the writers' lock" + waitWords();
        return ERROR_LOCK_VIOLATION;
    case ProcessLock::Taken::FromAnother:
    case ProcessLock::Taken::FromAnotherEdit:
        closeInheritedLock();
        break;
    case ProcessLock::Taken::Free:
        break;
    }
    // Let go on every way out but the lock's taking, once the descriptor
    // (declared after it) is closed.
    struct Taken {
        bool kept = false;
        ~Taken() {
            if (kept) return;
            g_lockDescriptor = -1;
            g_processWrites.release();
        }
    } taken;
    FileDescriptor file;
    if (const LONG result = openLock(lockPath, file, cause); result != ERROR_SUCCESS) return result;
    {
        // Told before it is locked, so that a child forked from here on can
        // close its copy.
        struct stat status {};
        if (::fstat(file.get(), &status) != 0) return errorFromErrno(errno, lockPath, cause);
        g_lockDevice = status.st_dev;
        g_lockInode = status.st_ino;
        g_lockDescriptor = file.get();
    }
    int error = 0;
    do {
        error = ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    } while (error == EINTR);
    if (error == EWOULDBLOCK) {
        busy = true;
        return ERROR_LOCK_VIOLATION;
    }
    if (error != 0) return errorFromErrno(error, lockPath, cause);
    locked = std::move(file);
    taken.kept = true;
    return ERROR_SUCCESS;
}

}  // namespace

LONG WritersLock::take(const std::string& path, std::chrono::milliseconds wait, LockWait* shared, std::string& cause) {
    const std::string lockPath = path + ".lock";
    const auto start = seams::now();
    const auto until = std::chrono::steady_clock::now() + wait;
    // Between tries nothing is held: no lock of this process is held while
    // a thread waits for another process.
    for (auto step = std::chrono::milliseconds(1);;) {
        bool busy = false;
        const LONG tried = tryLock(lockPath, until, m_file, busy, cause);
        if (tried == ERROR_SUCCESS) {
            if (shared) shared->settle(true);
            m_process = processToken();
            return ERROR_SUCCESS;
        }
        if (!busy) return tried;
        const auto left = wait - std::chrono::duration_cast<std::chrono::milliseconds>(seams::now() - start);
        if (left <= std::chrono::milliseconds(0)) {
            if (shared) shared->settle(false);
            cause = lockPath + ": another process holds the writers' lock" + waitWords();
            return ERROR_LOCK_VIOLATION;
        }
        seams::pause(std::min(step, left));
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
}

bool WritersLock::held() const { return m_file.valid() && m_process == processToken(); }

void WritersLock::release() noexcept {
    if (!m_file.valid()) return;
    if (m_process != processToken()) {
        // Taken in the parent before this child was forked: the parent lets
        // the lock go, and the child's copy is closed as the child's next
        // write takes the writes over (or with the child).
        m_file.release();
        return;
    }
    // Unlocked before it is closed: a copy that a child forked meanwhile
    // still holds shares no lock then.
    ::flock(m_file.get(), LOCK_UN);
    g_lockDescriptor = -1;
    m_file.reset();
    g_processWrites.release();
}

}  // namespace winshim::registry
