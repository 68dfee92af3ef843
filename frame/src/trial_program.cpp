#include "trial_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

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

}  // namespace

CheckedProgram checkProgram(const std::filesystem::path& path)
{
    if (!path.is_absolute()) return {{}, path.string() + " is not an absolute path"};
    // Resolved by hand, one name at a time, so that every folder and link
    // the path passes through is looked at, not only where it ends.
    std::deque<std::string> left = componentsOf(path.string());
    std::string current = "/";
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) return {};
    std::string cause = untrusted(current, status);
    int links = 0;
    while (!left.empty()) {
        const std::string name = std::move(left.front());
        left.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            current = std::filesystem::path(current).parent_path().string();
            continue;
        }
        const std::string next = (current == "/" ? current : current + '/') + name;
        if (::lstat(next.c_str(), &status) != 0) return {};
        // The first cause is kept; the walk goes on to see whether a program is there.
        if (cause.empty()) cause = untrusted(next, status);
        if (S_ISLNK(status.st_mode)) {
            std::error_code error;
            const std::string target = std::filesystem::read_symlink(next, error).string();
            if (error || target.empty() || ++links > kMaxLinks) return {};
            const std::deque<std::string> names = componentsOf(target);
            left.insert(left.begin(), names.begin(), names.end());
            if (target.front() == '/') current = "/";
            continue;
        }
        if (!left.empty() && !S_ISDIR(status.st_mode)) return {};
        current = next;
    }
    if (::lstat(current.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || ::access(current.c_str(), X_OK) != 0)
        return {};
    if (!cause.empty()) return {{}, cause};
    return {current, {}};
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
