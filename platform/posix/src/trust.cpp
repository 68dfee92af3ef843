#include "posix/trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <vector>

namespace posixio {
namespace {

// As many symbolic links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

std::deque<std::string> componentsOf(const std::string& path)
{
    std::deque<std::string> names;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string shownMode(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

// An entry larger than this is no group or user of a real database.
constexpr std::size_t kMaxEntry = std::size_t(1) << 20;

// A group's or a user's database entry, looked up by its number with the
// reentrant call, its buffer grown while too small: 0 with found null where
// the database has none, else the call's error.
template <class Entry>
struct Looked {
    Entry entry{};
    Entry* found = nullptr;
    std::vector<char> buffer = std::vector<char>(4096);
    int error = 0;

    Looked(const Looked&) = delete;
    Looked& operator=(const Looked&) = delete;
    template <class Id, class Call>
    Looked(Id id, Call call)
    {
        while ((error = call(id, &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < kMaxEntry)
            buffer.resize(buffer.size() * 2);
        if (error != 0) found = nullptr;
    }
};

std::string userShown(uid_t user)
{
    const Looked<struct passwd> owner(user, ::getpwuid_r);
    return "user " + std::to_string(user) + (owner.found ? std::string(" (") + owner.found->pw_name + ")" : "");
}

// Why the group of an entry that belongs to root or this process's
// effective user could give another user its group's rights, or empty: its
// owner's private group gives none (as umask 002 leaves a user's files: the
// owner's primary group, named as the owner, listing no member but the
// owner). Judged by the two entries alone: the user database is not walked,
// and a group may be granted where no database lists it.
std::string groupProblem(const struct stat& status)
{
    const std::string number = std::to_string(status.st_gid);
    const Looked<struct group> group(status.st_gid, ::getgrgid_r);
    if (group.error != 0) return number + ", which cannot be looked up (" + std::strerror(group.error) + ")";
    if (!group.found) return number + ", which the group database does not name";
    const std::string named = number + " (" + group.entry.gr_name + ")";
    const Looked<struct passwd> owner(status.st_uid, ::getpwuid_r);
    const char* login = owner.found ? owner.entry.pw_name : nullptr;
    for (char** member = group.entry.gr_mem; *member; ++member)
        if (!login || std::strcmp(*member, login) != 0) return named + ", which other users have";
    if (!login || owner.entry.pw_gid != status.st_gid || std::strcmp(group.entry.gr_name, login) != 0)
        return named + ", which is not its owner's private group";
    return {};
}

// Who other than root and this process's effective user can write the entry
// at path (one of theirs) by its mode, or empty. Its owner's private group
// lets no one else write, unless the entry has an access control list: its
// group bits are then the list's mask, and the users and groups it names
// may write. The list is asked of the file open on fd where there is one.
std::string otherWriters(const std::string& path, const struct stat& status, int fd = -1)
{
    if (status.st_mode & S_IWOTH) return "others";
    if (!(status.st_mode & S_IWGRP)) return {};
    constexpr const char* kList = "system.posix_acl_access";
    const ssize_t list = fd >= 0 ? ::fgetxattr(fd, kList, nullptr, 0) : ::lgetxattr(path.c_str(), kList, nullptr, 0);
    if (list >= 0 || (errno != ENODATA && errno != ENOTSUP))
        return "the users and groups its access control list names";
    if (const std::string group = groupProblem(status); !group.empty()) return "its group " + group;
    return {};
}

// What a user who is not root can do about an entry of root's or another
// user's: only root can change it.
constexpr const char* kOwnFolder = "; only root can change that: use a folder of your own";

// Who writes the entry at path, its mode, and for one that is not a sticky
// folder what leaves it to its owner (a chmod where this process may make
// it).
std::string writersAndRemedy(const std::string& writers, const std::string& path, const struct stat& status)
{
    const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    const bool mayChange = ::geteuid() == 0 || status.st_uid == ::geteuid();
    return "writable by " + writers + " (mode " + shownMode(status.st_mode) +
           (S_ISDIR(status.st_mode) && !sticky ? ") and not sticky" : ")") +
           (sticky ? "" : mayChange ? "; chmod go-w " + path + " leaves it to its owner" : kOwnFolder);
}

// What a user who is not root can do about a file or link of another user
// in a folder of the user's own.
constexpr const char* kInOwnFolder = "; it is in a folder of yours: remove or rename it";

// Why what lstat found at path (or fstat on fd, open on it) lets another
// user replace what is reached through it, or empty; folder is the status
// of the folder it is in, where known.
std::string untrusted(const std::string& path, const struct stat& status, int fd = -1,
                      const struct stat* folder = nullptr)
{
    const std::string what = S_ISLNK(status.st_mode) ? "the link " : S_ISDIR(status.st_mode) ? "the folder " : "the file ";
    if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
        const bool inOwnFolder = !S_ISDIR(status.st_mode) && folder && folder->st_uid == ::geteuid();
        return what + path + " belongs to " + userShown(status.st_uid) +
               (::geteuid() != 0 ? inOwnFolder ? kInOwnFolder : kOwnFolder
                                 : "; chown " + std::string(S_ISLNK(status.st_mode) ? "-h " : "") + "root " + path +
                                       " leaves it to root");
    }
    // A link cannot be changed, only replaced in its folder.
    if (S_ISLNK(status.st_mode)) return {};
    // In a sticky folder only an entry's owner replaces it, and that owner is
    // checked next.
    if (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)) return {};
    const std::string writers = otherWriters(path, status, fd);
    if (writers.empty()) return {};
    return what + path + " is " + writersAndRemedy(writers, path, status);
}

// The status of a folder that this process would make: its user's own, and
// no one else's to write.
struct stat folderToMake()
{
    struct stat status {};
    status.st_mode = S_IFDIR | 0700;
    status.st_uid = ::geteuid();
    status.st_gid = ::getegid();
    return status;
}

}  // namespace

PathWalk walkPath(const std::string& path, bool throughMissing)
{
    PathWalk found;
    std::deque<std::string> left = componentsOf(path);
    // A relative path starts where the kernel starts it, at the working
    // folder.
    if (!path.starts_with('/')) {
        std::error_code error;
        const std::string working = std::filesystem::current_path(error).string();
        throwIfOutOfMemory(error);
        if (error) {
            found.cause = "the working folder cannot be known: " + error.message();
            return found;
        }
        const std::deque<std::string> names = componentsOf(working);
        left.insert(left.begin(), names.begin(), names.end());
    }
    found.reached = "/";
    if (::lstat("/", &found.status) != 0) return found;
    found.cause = untrusted("/", found.status);
    int links = 0;
    // How many folders deep the walk is in folders that it would make.
    std::size_t toMake = 0;
    while (!left.empty()) {
        const std::string name = std::move(left.front());
        left.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            found.reached = std::filesystem::path(found.reached).parent_path().string();
            if (toMake > 0) --toMake;
            if (toMake > 0)
                found.status = folderToMake();
            else
                ::lstat(found.reached.c_str(), &found.status);
            continue;
        }
        const std::string next = (found.reached == "/" ? found.reached : found.reached + '/') + name;
        struct stat status {};
        if (toMake > 0 || ::lstat(next.c_str(), &status) != 0) {
            // A name in a folder that would be made is missing too.
            if (!throughMissing || (toMake == 0 && errno != ENOENT)) return found;
            if (toMake++ == 0) found.makeIn.push_back({found.reached, found.status});
            found.reached = next;
            found.status = folderToMake();
            continue;
        }
        // The first cause is kept; the walk goes on to see what is there.
        if (found.cause.empty()) found.cause = untrusted(next, status, -1, &found.status);
        if (S_ISLNK(status.st_mode)) {
            std::error_code error;
            const std::string target = std::filesystem::read_symlink(next, error).string();
            throwIfOutOfMemory(error);
            if (error || target.empty() || ++links > kMaxLinks) return found;
            const std::deque<std::string> names = componentsOf(target);
            left.insert(left.begin(), names.begin(), names.end());
            if (target.front() == '/') {
                found.reached = "/";
                ::lstat("/", &found.status);
            }
            continue;
        }
        if (!left.empty() && !S_ISDIR(status.st_mode)) return found;
        found.reached = next;
        found.status = status;
    }
    found.whole = true;
    return found;
}

namespace {

// othersCanPlace of the walk to path; for a folder that is there, also why
// others can write in it.
std::string placeProblem(const std::string& path, const PathWalk& found, bool folder)
{
    if (!found.cause.empty()) return path + ": " + found.cause;
    if (found.whole && !folder) return {};
    const std::string writers = otherWriters(found.reached, found.status);
    if (writers.empty()) return {};
    if (found.whole) return path + ", which is " + writersAndRemedy(writers, path, found.status);
    return path + ", which is missing and can be made in " + found.reached + ", " +
           writersAndRemedy(writers, found.reached, found.status);
}

}  // namespace

std::string othersCanPlace(const std::string& path)
{
    return placeProblem(path, walkPath(path), false);
}

std::string othersCanPlace(const std::string& path, const PathWalk& walked)
{
    return placeProblem(path, walked, false);
}

std::string othersCanWriteIn(const std::string& folder)
{
    return placeProblem(folder, walkPath(folder), true);
}

std::string othersCanWriteIn(const std::string& folder, const PathWalk& walked)
{
    return placeProblem(folder, walked, true);
}

std::string othersCanWriteOnceMade(const std::string& folder, const PathWalk& walked, bool stickyPasses)
{
    if (!walked.cause.empty()) return folder + ": " + walked.cause;
    for (const PathWalk::Place& place : walked.makeIn) {
        if (stickyPasses && (place.status.st_mode & S_ISVTX)) continue;
        const std::string writers = otherWriters(place.folder, place.status);
        if (!writers.empty())
            return folder + ", which is missing and can be made in " + place.folder + ", " +
                   writersAndRemedy(writers, place.folder, place.status);
    }
    return placeProblem(folder, walked, true);
}

std::string othersCanChange(int fd, const std::string& path)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) return "the file " + path + " cannot be looked at: " + std::strerror(errno);
    return untrusted(path, status, fd);
}

}  // namespace posixio
