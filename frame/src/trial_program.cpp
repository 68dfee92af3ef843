#include "trial_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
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

// Why what lstat found at path lets another user replace what is reached
// through it, or empty.
std::string untrusted(const std::string& path, const struct stat& status)
{
    const std::string what = S_ISLNK(status.st_mode) ? "the link " : S_ISDIR(status.st_mode) ? "the folder " : "the file ";
    if (status.st_uid != 0 && status.st_uid != ::geteuid())
        return what + path + " belongs to user " + std::to_string(status.st_uid);
    // A link cannot be changed, only replaced in its folder.
    if (S_ISLNK(status.st_mode)) return {};
    const mode_t writable = status.st_mode & (S_IWGRP | S_IWOTH);
    // In a sticky folder only an entry's owner replaces it, and that owner is
    // checked next.
    if (!writable || (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX))) return {};
    return what + path + " is writable by " + ((writable & S_IWOTH) ? "others" : "its group") + " (mode " +
           shownMode(status.st_mode) + (S_ISDIR(status.st_mode) ? ") and not sticky" : ")");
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

// The folders the program's run path names, $ORIGIN read as its folder, or
// why they cannot be known.
std::vector<std::string> runPathFolders(const std::filesystem::path& program, std::string& cause)
{
    std::vector<std::string> folders;
    // A script has no run path (its interpreter is found by its own path).
    char magic[SELFMAG] = {};
    if (!std::ifstream(program, std::ios::binary).read(magic, SELFMAG) || std::memcmp(magic, ELFMAG, SELFMAG) != 0)
        return {};
    try {
        const ElfFile file(program);
        if (!file.sectionHeader(".dynamic")) return {};
        const std::string dynamic = file.section(".dynamic");
        const std::string strings = file.section(".dynstr");
        for (std::size_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.size(); at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, dynamic.data() + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH) continue;
            if (entry.d_un.d_val >= strings.size()) throw ElfError("its run path lies past its string table");
            const std::string_view rest = std::string_view(strings).substr(entry.d_un.d_val);
            const std::string list(rest.substr(0, rest.find('\0')));
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t end = std::min(list.find(':', start), list.size());
                std::string folder = list.substr(start, end - start);
                start = end + 1;
                for (const char* origin : {"${ORIGIN}", "$ORIGIN"})
                    for (std::size_t found; (found = folder.find(origin)) != std::string::npos;)
                        folder.replace(found, std::strlen(origin), program.parent_path().string());
                if (folder.empty() || folder.front() != '/' || folder.find('$') != std::string::npos) {
                    cause = "its run path names " + list.substr(0, 200) + ", which is not a list of absolute folders";
                    return {};
                }
                folders.push_back(std::move(folder));
            }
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
    if (!found.cause.empty()) return found.cause;
    if (!(found.status.st_mode & (S_IWGRP | S_IWOTH))) return {};
    return "its run path names " + folder +
           (found.whole ? ", which others can write" : ", which others can make in " + found.reached) + " (mode " +
           shownMode(found.status.st_mode) + ")";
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
