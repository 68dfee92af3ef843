#include "registry_store_lock.h"

#include "registry_errors.h"
#include "registry_seams.h"

#include "posix/file_descriptor.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <cerrno>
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

// This process's own writes, one after another: a write takes it before the
// lock on the file, so that no write waits on a lock that this process holds.
std::timed_mutex& processWrites() {
    static std::timed_mutex writes;
    return writes;
}

std::string waitWords() {
    return " (a write waits " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLockWait).count()) +
           " s for it at most)";
}

}  // namespace

LONG WritersLock::take(const std::string& path, std::chrono::milliseconds wait, LockWait* shared, std::string& cause) {
    const std::string lockPath = path + ".lock";
    const auto start = seams::now();
    std::unique_lock thisProcess(processWrites(), std::defer_lock);
    if (!thisProcess.try_lock_for(wait)) {
        cause = lockPath + ": another write of this process holds the writers' lock" + waitWords();
        return ERROR_LOCK_VIOLATION;
    }
    FileDescriptor file;
    if (const LONG result = openLock(lockPath, file, cause); result != ERROR_SUCCESS) return result;
    for (auto step = std::chrono::milliseconds(1); ::flock(file.get(), LOCK_EX | LOCK_NB) != 0;) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errorFromErrno(errno, lockPath, cause);
        const auto left = wait - std::chrono::duration_cast<std::chrono::milliseconds>(seams::now() - start);
        if (left <= std::chrono::milliseconds(0)) {
            if (shared) shared->settle(false);
            cause = lockPath + ": another process holds the writers' lock" + waitWords();
            return ERROR_LOCK_VIOLATION;
        }
        seams::pause(std::min(step, left));
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
    if (shared) shared->settle(true);
    m_file = std::move(file);
    m_thisProcess = std::move(thisProcess);
    return ERROR_SUCCESS;
}

void WritersLock::release() {
    m_file.reset();
    if (m_thisProcess.owns_lock()) m_thisProcess.unlock();
}

}  // namespace winshim::registry
