/*
 * Works out the one path at which the store is read and written, judges it, and makes the folders
 * it lacks. trustedStorePath chains the steps: storePath picks the path from the environment, the
 * form of its last name is checked, then checkFolder and checkStoreFile judge what is on disk, and
 * the first failure ends the chain. makeFolder stands outside that chain and judges only the
 * owners of what it passes, so checkFolder is needed again after it. No result is kept between
 * calls.
 */
#include "registry_store_path.h"

#include "registry_errors.h"
#include "registry_seams.h"

#include "posix/file_descriptor.h"
#include "posix/trust.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winshim::registry {

using posixio::FileDescriptor;

namespace {

// A variable set to nothing counts as unset: an empty HOME would otherwise put the store under
// "/.local".
const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

}  // namespace

LONG storePath(std::string& path) {
    if (const char* file = nonEmptyEnv("DTM_REGISTRY_FILE")) {
        path = file;
        return ERROR_SUCCESS;
    }
    // A relative value is passed over without an error, and the path then comes from HOME.
    if (const char* state = nonEmptyEnv("XDG_STATE_HOME"); state && state[0] == '/') {
        path = std::string(state) + "/tvq-dtm/registry";
        return ERROR_SUCCESS;
    }
    const char* home = nonEmptyEnv("HOME");
    if (!home) {
        // The entry is getpwuid's own storage, so its folder is copied into path before anything
        // else can ask for a user.
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir) {
            home = user->pw_dir;
        }
    }
    if (!home) return ERROR_PATH_NOT_FOUND;
    path = std::string(home) + "/.local/state/tvq-dtm/registry";
    return ERROR_SUCCESS;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/registry" lies in "/"; the cut below would give an empty name.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// "a/b/" gives an empty name, by which trustedStorePath knows a path that names a folder.
std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// Whether an entry belongs to root or this process's user, as every entry
// on a path that passed the judge does.
bool ownEntry(const struct stat& status) { return status.st_uid == 0 || status.st_uid == ::geteuid(); }

}  // namespace

// Holds a descriptor on the folder reached so far and opens each name relative to it, so a folder
// renamed meanwhile cannot lead the walk elsewhere. ERROR_SUCCESS does not prove that the folder
// exists.
LONG makeFolder(const std::string& path, std::string& cause) {
    const std::string folder = directoryOf(path);
    seams::beforeMakingFolder(folder.c_str());
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    FileDescriptor at(::open(folder.front() == '/' ? "/" : ".", kFlags));
    std::string reached = folder.front() == '/' ? "" : ".";
    const auto fail = [&](int error) {
        const LONG result = errorFromErrno(error, reached.empty() ? "/" : reached, cause);
        cause = path + ": its folder cannot be made (" + cause + ")";
        return result;
    };
    if (!at.valid()) return fail(errno);
    for (std::size_t start = 0; start < folder.size();) {
        // At the last name find gives npos, cut to the size: in "a/b" the names span 0 to 1 and 2
        // to 3, then start is 4 and the loop ends.
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string name = folder.substr(start, end - start);
        start = end + 1;
        // A leading or doubled '/' gives an empty name. ".." is not skipped but opened like any
        // name, so the kernel resolves it.
        if (name.empty() || name == ".") continue;
        reached += '/' + name;
        if (reached.starts_with("./")) reached.erase(0, 2);
        FileDescriptor next(::openat(at.get(), name.c_str(), kFlags));
        bool made = false;
        if (!next.valid() && errno == ENOENT) {
            made = ::mkdirat(at.get(), name.c_str(), 0700) == 0;
            // EEXIST means that someone else made the name since the open above; made stays false,
            // so its owner is judged below.
            if (!made && errno != EEXIST) return fail(errno);
            if (made) seams::afterMakingFolder(reached.c_str());
            next.reset(::openat(at.get(), name.c_str(), made ? kFlags | O_NOFOLLOW : kFlags));
        }
        if (!next.valid()) return fail(errno);
        struct stat entry {};
        struct stat reachedThrough {};
        if (!made && (::fstatat(at.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !ownEntry(entry) ||
                      ::fstat(next.get(), &reachedThrough) != 0 || !ownEntry(reachedThrough))) {
            return ERROR_SUCCESS;
        }
        at = std::move(next);
    }
    return ERROR_SUCCESS;
}

LONG checkFolder(const std::string& path, std::string& cause, bool made) {
    const std::string folder = directoryOf(path);
    const std::string problem = posixio::othersCanWriteOnceMade(folder, posixio::walkPath(folder, true), !made);
    if (problem.empty()) return ERROR_SUCCESS;
    cause = path + ": another user can write in its folder " + problem +
            " (DTM_REGISTRY_FILE may name a store in a folder of your own)";
    return ERROR_ACCESS_DENIED;
}

LONG checkStoreFile(const std::string& path, std::string& cause) {
    struct stat status {};
    // Being lstat, this finds a dangling link too, which is then judged as a path.
    if (::lstat(path.c_str(), &status) != 0) return ERROR_SUCCESS;
    if (const posixio::PathWalk walk = posixio::walkPath(path); !walk.cause.empty()) {
        cause = path + ": " + kOthersCanChange + walk.cause;
        return ERROR_ACCESS_DENIED;
    }
    // Looked at where a link leads, without opening it (a FIFO would wait).
    if (::stat(path.c_str(), &status) != 0) return ERROR_SUCCESS;
    if (const std::string problem = posixio::typeProblem(status.st_mode); !problem.empty()) {
        cause = path + ": " + problem;
        return ERROR_BADDB;
    }
    return ERROR_SUCCESS;
}

LONG trustedStorePath(std::string& path, std::string& cause) {
    if (const LONG result = storePath(path); result != ERROR_SUCCESS) return result;
    if (const std::string name = baseNameOf(path); name.empty() || name == "." || name == "..") {
        cause = path + ": names a folder, not a store file";
        return ERROR_BADDB;
    }
    if (const LONG result = checkFolder(path, cause); result != ERROR_SUCCESS) return result;
    return checkStoreFile(path, cause);
}

}  // namespace winshim::registry
