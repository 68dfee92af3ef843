#include "trial_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "frame/elf_file.h"
#include "posix/resolved_path.h"
#include "posix/trust.h"
#include "trial.h"

namespace dtmframe::trial {
namespace {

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

}  // namespace

CheckedProgram checkProgram(const std::filesystem::path& path)
{
    if (!path.is_absolute()) return {{}, path.string() + " is not an absolute path"};
    const posixio::PathWalk found = posixio::walkPath(path.string());
    if (!found.whole || !S_ISREG(found.status.st_mode) || ::access(found.reached.c_str(), X_OK) != 0) return {};
    if (!found.cause.empty()) return {{}, found.cause};
    // The libraries it loads are as much its code: the folders its run path
    // names are checked too.
    std::string cause;
    for (const std::string& folder : runPathFolders(found.reached, cause))
        if (const std::string writers = posixio::othersCanWriteIn(folder); !writers.empty()) {
            cause = "its run path names " + writers;
            break;
        }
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
        // Each with its ".." read as the kernel reads it: through a link,
        // ".." leaves the link's target.
        const auto add = [&places](const std::filesystem::path& written) {
            const std::filesystem::path place = posixio::withDotsResolved(written);
            if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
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
