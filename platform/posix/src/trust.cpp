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
#include <mutex>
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

// Why users other than root and this process's effective user may have the
// group, as the group and user databases list them, or empty: no other is a
// listed member and no other has it as primary group.
std::string otherUsersOfGroup(gid_t group)
{
    const uid_t self = ::geteuid();
    const auto other = [self](uid_t user) { return user != 0 && user != self; };
    const std::string unknown = "whose users cannot be listed (";
    // An entry larger than this is no group or user of a real database.
    constexpr std::size_t kMaxEntry = std::size_t(1) << 20;
    std::vector<char> buffer(4096);
    struct group entry {};
    struct group* found = nullptr;
    int error = 0;
    while ((error = ::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < kMaxEntry)
        buffer.resize(buffer.size() * 2);
    if (error != 0) return unknown + std::strerror(error) + ")";
    if (!found) return "which the group database does not name";
    std::vector<char> userBuffer(4096);
    struct passwd user {};
    struct passwd* next = nullptr;
    for (char** member = entry.gr_mem; *member; ++member) {
        while ((error = ::getpwnam_r(*member, &user, userBuffer.data(), userBuffer.size(), &next)) == ERANGE &&
               userBuffer.size() < kMaxEntry)
            userBuffer.resize(userBuffer.size() * 2);
        if (error != 0) return unknown + std::strerror(error) + ")";
        if (!next || other(user.pw_uid)) return "which other users have";
    }
    // The user database is walked by one thread at a time in this library
    // (its position is the process's).
    static std::mutex walking;
    const std::lock_guard guard(walking);
    struct Opened {
        Opened() { ::setpwent(); }
        ~Opened() { ::endpwent(); }
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;
    } const users;
    for (;;) {
        error = ::getpwent_r(&user, userBuffer.data(), userBuffer.size(), &next);
        if (error == ERANGE && userBuffer.size() < kMaxEntry) {
            userBuffer.resize(userBuffer.size() * 2);
            continue;
        }
        if (error == ENOENT) return {};
        if (error != 0 || !next) return unknown + std::strerror(error ? error : EIO) + ")";
        if (user.pw_gid == group && other(user.pw_uid)) return "which other users have";
    }
}

// Who other than root and this process's effective user can write the entry
// at path by its mode, or empty. A group that no other user has lets no one
// else write, unless the entry has an access control list: its group bits
// are then the list's mask, and the users and groups it names may write.
std::string otherWriters(const std::string& path, const struct stat& status)
{
    if (status.st_mode & S_IWOTH) return "others";
    if (!(status.st_mode & S_IWGRP)) return {};
    if (::lgetxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0 || (errno != ENODATA && errno != ENOTSUP))
        return "the users and groups its access control list names";
    if (const std::string users = otherUsersOfGroup(status.st_gid); !users.empty())
        return "its group " + std::to_string(status.st_gid) + ", " + users;
    return {};
}

// Who writes the entry at path, its mode, and for one that is not a sticky
// folder what leaves it to its owner.
std::string writersAndRemedy(const std::string& writers, const std::string& path, const struct stat& status)
{
    const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    return "writable by " + writers + " (mode " + shownMode(status.st_mode) +
           (S_ISDIR(status.st_mode) && !sticky ? ") and not sticky" : ")") +
           (sticky ? "" : "; chmod go-w " + path + " leaves it to its owner");
}

// Why what lstat found at path lets another user replace what is reached
// through it, or empty.
std::string untrusted(const std::string& path, const struct stat& status)
{
    const std::string what = S_ISLNK(status.st_mode) ? "the link " : S_ISDIR(status.st_mode) ? "the folder " : "the file ";
    if (status.st_uid != 0 && status.st_uid != ::geteuid())
        return what + path + " belongs to user " + std::to_string(status.st_uid);
    // A link cannot be changed, only replaced in its folder.
    if (S_ISLNK(status.st_mode)) return {};
    // In a sticky folder only an entry's owner replaces it, and that owner is
    // checked next.
    if (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)) return {};
    const std::string writers = otherWriters(path, status);
    if (writers.empty()) return {};
    return what + path + " is " + writersAndRemedy(writers, path, status);
}

}  // namespace

PathWalk walkPath(const std::string& path)
{
    std::deque<std::string> left = componentsOf(path);
    PathWalk found;
    found.reached = "/";
    if (::lstat("/", &found.status) != 0) return found;
    found.cause = untrusted("/", found.status);
    int links = 0;
    while (!left.empty()) {
        const std::string name = std::move(left.front());
        left.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            found.reached = std::filesystem::path(found.reached).parent_path().string();
            ::lstat(found.reached.c_str(), &found.status);
            continue;
        }
        const std::string next = (found.reached == "/" ? found.reached : found.reached + '/') + name;
        struct stat status {};
        if (::lstat(next.c_str(), &status) != 0) return found;
        // The first cause is kept; the walk goes on to see what is there.
        if (found.cause.empty()) found.cause = untrusted(next, status);
        if (S_ISLNK(status.st_mode)) {
            std::error_code error;
            const std::string target = std::filesystem::read_symlink(next, error).string();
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

std::string othersCanWriteIn(const std::string& folder)
{
    const PathWalk found = walkPath(folder);
    if (!found.cause.empty()) return folder + ": " + found.cause;
    const std::string writers = otherWriters(found.reached, found.status);
    if (writers.empty()) return {};
    if (found.whole) return folder + ", which is " + writersAndRemedy(writers, folder, found.status);
    return folder + ", which is missing and can be made in " + found.reached + ", " +
           writersAndRemedy(writers, found.reached, found.status);
}

}  // namespace posixio
