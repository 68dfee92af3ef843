#include "trial_program.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

#include "frame/elf_file.h"
#include "trial.h"

namespace dtmframe::trial {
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

// A path walked one name at a time, so that every folder and link it
// passes through is looked at, not only where it ends.
struct Walk {
    std::string reached;  // the path resolved, as far as it exists
    bool whole = false;   // false: reached is the last folder that exists
    struct stat status {};  // of reached
    std::string cause;    // the first entry on the way another user can replace
};

Walk walk(const std::filesystem::path& path)
{
    std::deque<std::string> left = componentsOf(path.string());
    Walk found;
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

// The length of the token name at the start of text as the loader reads
// it there, braced or followed by '/' or the end; 0 when it is not there.
std::size_t tokenLength(std::string_view text, std::string_view name)
{
    if (text.starts_with('{'))
        return text.substr(1).starts_with(name) && text.substr(1 + name.size()).starts_with('}') ? name.size() + 2 : 0;
    if (!text.starts_with(name)) return 0;
    return text.size() == name.size() || text[name.size()] == '/' ? name.size() : 0;
}

// A folder of a run path as the loader reads it: $ORIGIN or ${ORIGIN} is
// the program's folder, and an empty or relative entry is taken from the
// working folder. Empty, with a cause, where the loader's reading cannot be
// told (any other use of $: $LIB and $PLATFORM it expands by the machine).
std::string loaderFolder(const std::string& entry, const std::string& origin, std::string& cause)
{
    std::string folder;
    for (std::size_t at = 0; at < entry.size(); ++at) {
        if (entry[at] != '$') {
            folder += entry[at];
            continue;
        }
        const std::size_t length = tokenLength(std::string_view(entry).substr(at + 1), "ORIGIN");
        if (length == 0) {
            cause = "its run path names " + entry.substr(0, 200) + ", which this check cannot read as the loader does";
            return {};
        }
        folder += origin;
        at += length;
    }
    if (!folder.empty() && folder.front() == '/') return folder;
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (error) {
        cause = "its run path names the working folder, which cannot be known: " + error.message();
        return {};
    }
    return folder.empty() ? working.string() : (working / folder).string();
}

// The folders the program's run path names, read as the loader reads them,
// or why they cannot be known.
std::vector<std::string> runPathFolders(const std::filesystem::path& program, std::string& cause)
{
    std::vector<std::string> folders;
    // A script has no run path (its interpreter is found by its own path).
    char magic[SELFMAG] = {};
    if (!std::ifstream(program, std::ios::binary).read(magic, SELFMAG) || std::memcmp(magic, ELFMAG, SELFMAG) != 0)
        return {};
    try {
        for (const std::string& list : runPaths(ElfFile(program)))
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t end = std::min(list.find(':', start), list.size());
                std::string folder = loaderFolder(list.substr(start, end - start), program.parent_path().string(), cause);
                if (!cause.empty()) return {};
                folders.push_back(std::move(folder));
                start = end + 1;
            }
    } catch (const ElfError& error) {
        cause = std::string("its run path cannot be read: ") + error.what();
        return {};
    }
    return folders;
}

// Why a library could come from the folder from another user, or empty: the
// folder passes as a program's folders do, and no one else may add to it,
// sticky or not; where it is missing, no one else may make it in the last
// folder of its path that exists.
std::string untrustedLibraryFolder(const std::string& folder)
{
    const Walk found = walk(folder);
    if (!found.cause.empty()) return "its run path names " + folder + ": " + found.cause;
    const std::string writers = otherWriters(found.reached, found.status);
    if (writers.empty()) return {};
    if (found.whole) return "its run path names " + folder + ", which is " + writersAndRemedy(writers, folder, found.status);
    return "its run path names " + folder + ", which is missing and can be made in " + found.reached + ", " +
           writersAndRemedy(writers, found.reached, found.status);
}

}  // namespace

CheckedProgram checkProgram(const std::filesystem::path& path)
{
    if (!path.is_absolute()) return {{}, path.string() + " is not an absolute path"};
    const Walk found = walk(path);
    if (!found.whole || !S_ISREG(found.status.st_mode) || ::access(found.reached.c_str(), X_OK) != 0) return {};
    if (!found.cause.empty()) return {{}, found.cause};
    // The libraries it loads are as much its code: the folders its run path
    // names are checked too.
    std::string cause;
    for (const std::string& folder : runPathFolders(found.reached, cause))
        if (cause = untrustedLibraryFolder(folder); !cause.empty()) break;
    if (!cause.empty()) return {{}, cause};
    return {found.reached, {}};
}

FoundProgram findProgram(const std::filesystem::path& module, const TrialSettings& settings,
                         const std::filesystem::path& runningProgram)
{
    const std::string none = "no trial program to try it in (";
    std::vector<std::filesystem::path> places;
    std::string namedBy;
    const char* variable = ::secure_getenv(kProgramVariable);
    if (!settings.program.empty()) {
        places.push_back(settings.program);
    } else if (variable && *variable) {
        places.emplace_back(variable);
        namedBy = std::string(", named by ") + kProgramVariable;
    } else {
        // The host's own first (the trial program of its frame library),
        // then the module's.
        const auto add = [&places](const std::filesystem::path& place) {
            if (std::find(places.begin(), places.end(), place.lexically_normal()) == places.end())
                places.push_back(place.lexically_normal());
        };
        if (!runningProgram.empty()) {
            add(runningProgram.parent_path() / kProgramName);
            add(runningProgram.parent_path() / DTMFRAME_TRIAL_FROM_BINDIR / kProgramName);
        }
        add(module.parent_path() / kProgramName);
        add(module.parent_path() / DTMFRAME_TRIAL_FROM_LIBDIR / kProgramName);
    }
    if (places.size() == 1 && !places.front().is_absolute())
        return {{}, none + places.front().string() + namedBy + (namedBy.empty() ? "" : ",") + " is not an absolute path)"};

    std::string list;
    std::string refused;
    for (std::size_t i = 0; i < places.size(); ++i) {
        CheckedProgram program = checkProgram(places[i]);
        if (!program.resolved.empty()) return {std::move(program.resolved), {}};
        if (!program.cause.empty()) refused += "; " + places[i].string() + " not run: " + program.cause;
        list += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + places[i].string();
    }
    return {{}, none + "looked for " + list + namedBy + refused + ")"};
}

FoundProgram findProgram(const std::filesystem::path& module, const TrialSettings& settings)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return findProgram(module, settings, error ? std::filesystem::path() : self);
}

}  // namespace dtmframe::trial
