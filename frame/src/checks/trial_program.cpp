#include "checks/trial_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "frame/elf_file.h"
#include "posix/file_descriptor.h"
#include "posix/resolved_path.h"
#include "posix/trust.h"
#include "processes/trial.h"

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

// A folder of a run path or a library's name as the loader reads it:
// $ORIGIN or ${ORIGIN} is the folder of the object that names it, and a
// relative path is taken from the working folder (an empty folder is the
// working folder). Empty, with a cause, where the loader's reading cannot
// be told (any other use of $: $LIB and $PLATFORM it expands by the
// machine). what names it in a cause ("its run path names").
std::string loaderPath(const std::string& entry, const std::string& origin, const std::string& what, std::string& cause)
{
    std::string path;
    for (std::size_t at = 0; at < entry.size(); ++at) {
        if (entry[at] != '$') {
            path += entry[at];
            continue;
        }
        const std::size_t length = tokenLength(std::string_view(entry).substr(at + 1), "ORIGIN");
        if (length == 0) {
            cause = what + " " + entry.substr(0, 200) + ", which this check cannot read as the loader does";
            return {};
        }
        path += origin;
        at += length;
    }
    if (!path.empty() && path.front() == '/') return path;
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    posixio::throwIfOutOfMemory(error);
    if (error) {
        cause = what + " the working folder, which cannot be known: " + error.message();
        return {};
    }
    return path.empty() ? working.string() : (working / path).string();
}

// The folders a list names (a run path, LD_LIBRARY_PATH), split at any of
// separators, each read by loaderPath; or why they cannot be known.
std::vector<std::string> listedFolders(std::string_view list, std::string_view separators, const std::string& origin,
                                       const std::string& what, std::string& cause)
{
    std::vector<std::string> folders;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find_first_of(separators, start), list.size());
        std::string folder = loaderPath(std::string(list.substr(start, end - start)), origin, what, cause);
        if (!cause.empty()) return {};
        folders.push_back(std::move(folder));
        start = end + 1;
    }
    return folders;
}

// The variables of the trial program's environment by which its loader
// loads more: of LD_LIBRARY_PATH and LD_PRELOAD the last entry, which the
// loader takes, and of LD_AUDIT the first that names anything, as the
// loader takes every one.
struct LoaderVariables {
    std::string libraryPath;
    std::string preload;
    std::string audit;
};

LoaderVariables loaderVariables()
{
    LoaderVariables variables;
    for (const std::string& entry : trialEnvironment()) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view name = std::string_view(entry).substr(0, equals);
        std::string value = entry.substr(equals + 1);
        if (name == "LD_LIBRARY_PATH")
            variables.libraryPath = std::move(value);
        else if (name == "LD_PRELOAD")
            variables.preload = std::move(value);
        else if (name == "LD_AUDIT" && variables.audit.empty())
            variables.audit = std::move(value);
    }
    return variables;
}

// An object the loader maps for the program: the program itself or a
// library it loads.
struct Loaded {
    std::string path;    // as the loader opens it
    std::string origin;  // its folder as the loader reads $ORIGIN
    // The DT_RPATH folders of the objects that loaded it, nearest first,
    // which its own needs are searched in after its own DT_RPATH folders
    // (where it has no DT_RUNPATH).
    std::vector<std::string> inherited;
};

// A library the loader looks for: one an object needs (DT_NEEDED), or one
// LD_PRELOAD names for the program.
struct Need {
    std::string name;  // as written
    bool preload = false;
};

// Why the loader that the kernel maps for a program (its PT_INTERP) could
// be another user's, or empty: by the path rule alone (othersCanPlace); it
// loads nothing itself.
std::string loaderProblem(const std::string& interpreter)
{
    const std::string problem = posixio::othersCanPlace(interpreter);
    return problem.empty() ? problem : "its interpreter " + problem;
}

// The places the loader of a program looks in for its libraries, and the
// libraries it finds there, each judged as it is met.
class Libraries {
public:
    Libraries(std::string interpreter, std::size_t maxLibraries, const std::string& program)
        : m_interpreter(std::move(interpreter)), m_maxLibraries(maxLibraries), m_seen{program}
    {
    }

    // Why another user could change what the loader finds in a folder that
    // a search path names (namedBy: "its run path names"), or empty: the
    // folder passes othersCanWriteIn, and so does each subfolder of it the
    // loader looks in, judged once, where the first folder of its path
    // below the folder is there (one that is missing would be made in the
    // folder).
    std::string folderProblem(const std::string& folder, const std::string& namedBy)
    {
        if (m_lookedIn.contains(folder)) return {};
        const posixio::PathWalk walked = posixio::walkPath(folder);
        if (const std::string writers = posixio::othersCanWriteIn(folder, walked); !writers.empty())
            return namedBy + " " + writers;
        m_unwritable.insert(walked.reached);
        if (!m_subfolders) m_subfolders = loaderSubfolders(m_interpreter);
        if (!m_subfolders->cause.empty()) return m_subfolders->cause;
        std::vector<std::string> places;
        for (const std::string& name : m_subfolders->names) {
            struct stat status {};
            if (::lstat((folder + '/' + name.substr(0, name.find('/'))).c_str(), &status) != 0 && errno == ENOENT) continue;
            const std::string subfolder = folder + '/' + name;
            const posixio::PathWalk found = posixio::walkPath(subfolder);
            if (const std::string writers = posixio::othersCanWriteIn(subfolder, found); !writers.empty())
                return namedBy + " " + folder + ", in which the loader looks in " + writers;
            m_unwritable.insert(found.reached);
            if (found.whole && S_ISDIR(found.status.st_mode)) places.push_back(subfolder);
        }
        places.push_back(folder);
        m_lookedIn.emplace(folder, std::move(places));
        return {};
    }

    // Why the library the loader takes for need of object could be another
    // user's, or empty. A name with a '/' is a path, which the loader opens
    // as it is (a relative one from the working folder), as is a needed one
    // with a '$' once its $ORIGIN is expanded; any other is looked for in
    // the places of the folders searched (which folderProblem has judged),
    // in their order. In each place where a file has that name, the file,
    // each link followed and the folders on the way pass the program's own
    // check, until the file that the loader takes, which is added to next
    // (with chain, the DT_RPATH folders it inherits), each file once; a
    // place where no file has that name passes othersCanPlace. A name found
    // in none comes from the system's folders, which this check does not
    // read. it names the object in a cause ("its library L").
    std::string needProblem(const Need& need, const Loaded& object, const std::vector<std::string>& searched,
                            const std::vector<std::string>& chain, const std::string& it, std::deque<Loaded>& next)
    {
        std::vector<std::string> places;
        std::string cause;
        if (need.name.find('/') != std::string::npos || (!need.preload && need.name.find('$') != std::string::npos))
            places.push_back(loaderPath(need.name, object.origin, need.preload ? "LD_PRELOAD names" : it + " needs", cause));
        else
            for (const std::string& folder : searched)
                for (const std::string& place : m_lookedIn.at(folder)) places.push_back(place + '/' + need.name);
        if (!cause.empty()) return cause;
        for (const std::string& place : places) {
            const posixio::PathWalk found = posixio::walkPath(place);
            if (!found.whole) {
                // Whoever can write where it would be made can put it
                // there before the loader looks.
                if (!found.cause.empty() || !m_unwritable.contains(found.reached)) {
                    const std::string problem = posixio::othersCanPlace(posixio::withDotsResolved(place).string(), found);
                    if (!problem.empty()) return "it looks for " + problem;
                    m_unwritable.insert(found.reached);
                }
                continue;
            }
            if (!found.cause.empty())
                return (need.preload ? "it preloads " : "it loads ") + posixio::withDotsResolved(place).string() + ": " +
                       found.cause;
            if (!S_ISREG(found.status.st_mode)) return {};
            try {
                if (loaderPassesOver(ElfFile(found.reached))) continue;
            } catch (const ElfError&) {
                // The loader fails on it, or cannot open it and looks on.
                continue;
            }
            if (m_seen.insert(found.reached).second) {
                // The program itself is no library.
                if (m_seen.size() - 1 > m_maxLibraries)
                    return "it loads more than " + std::to_string(m_maxLibraries) + " libraries outside the system's folders";
                next.push_back({place, std::filesystem::path(place).parent_path().string(), chain});
            }
            return {};
        }
        return {};
    }

private:
    std::string m_interpreter;
    std::size_t m_maxLibraries;
    // Each file met that the loader takes: the program and its libraries.
    std::set<std::string> m_seen;
    // Each folder a search path names that has passed, with the places the
    // loader looks in for it: the subfolders there, then the folder.
    std::map<std::string, std::vector<std::string>> m_lookedIn;
    // Folders, resolved, that no other user can write: a place missing in
    // one of them cannot be made by another user.
    std::set<std::string> m_unwritable;
    std::optional<LoaderSubfolders> m_subfolders;  // learned at the first folder judged
};

// Why a library the loader of the program (read as search) would load
// could be another user's, or empty: LD_AUDIT refuses it, before the
// loader is asked (which would run its libraries); the folders that
// LD_LIBRARY_PATH names are judged (Libraries::folderProblem), then, from
// the program on, the folders each object's run path names, and each
// library it needs (first, for the program, those that LD_PRELOAD names),
// looked for as the loader looks for it (Libraries::needProblem): in its
// DT_RUNPATH folders after those of LD_LIBRARY_PATH, else in its DT_RPATH
// folders and those of the objects that loaded it, nearest first, then in
// those of LD_LIBRARY_PATH.
std::string librariesProblem(const std::string& program, const LibrarySearch& programSearch, std::size_t maxLibraries)
{
    // Without an interpreter, no loader runs and nothing is loaded.
    if (programSearch.interpreter.empty()) return {};
    if (std::string problem = loaderProblem(programSearch.interpreter); !problem.empty()) return problem;
    const LoaderVariables variables = loaderVariables();
    if (!variables.audit.empty())
        return "LD_AUDIT names " + variables.audit.substr(0, 200) +
               ", libraries that its loader runs and that choose where it looks, which this check cannot follow; "
               "unset LD_AUDIT";
    // A relative interpreter the kernel takes from the working folder; the
    // loader, run, would take its name for a library's.
    std::error_code error;
    const std::string interpreter = programSearch.interpreter.starts_with('/')
                                        ? programSearch.interpreter
                                        : (std::filesystem::current_path(error) / programSearch.interpreter).string();
    posixio::throwIfOutOfMemory(error);
    const std::string origin = std::filesystem::path(program).parent_path().string();
    Libraries libraries(interpreter, maxLibraries, program);
    std::string cause;
    const std::vector<std::string> environmentFolders =
        variables.libraryPath.empty() ? std::vector<std::string>()
                                      : listedFolders(variables.libraryPath, ":;", origin, "LD_LIBRARY_PATH names", cause);
    if (!cause.empty()) return cause;
    for (const std::string& folder : environmentFolders)
        if (std::string problem = libraries.folderProblem(folder, "LD_LIBRARY_PATH names"); !problem.empty()) return problem;

    std::deque<Loaded> waiting{{program, origin, {}}};
    for (bool first = true; !waiting.empty(); first = false) {
        const Loaded object = std::move(waiting.front());
        waiting.pop_front();
        const std::string shown = posixio::withDotsResolved(object.path).string();
        const std::string it = first ? "it" : "its library " + shown;
        const std::string itsRunPath = first ? "its run path" : "the run path of its library " + shown;
        LibrarySearch search;
        try {
            search = first ? programSearch : librarySearch(ElfFile(object.path));
        } catch (const ElfError& error) {
            return "what " + it + " loads cannot be read: " + error.what();
        }
        std::vector<std::string> folders;
        for (const std::string& list : search.runPaths) {
            std::vector<std::string> listed = listedFolders(list, ":", object.origin, itsRunPath + " names", cause);
            if (!cause.empty()) return cause;
            folders.insert(folders.end(), listed.begin(), listed.end());
        }
        for (const std::string& folder : folders)
            if (std::string problem = libraries.folderProblem(folder, itsRunPath + " names"); !problem.empty()) return problem;
        // What its needs are looked in: LD_LIBRARY_PATH's folders, then its
        // DT_RUNPATH folders; else the DT_RPATH chain, which the libraries
        // it loads inherit, then LD_LIBRARY_PATH's.
        const bool ownRunPath = !search.inherited && !search.runPaths.empty();
        std::vector<std::string> chain = ownRunPath ? std::vector<std::string>() : folders;
        chain.insert(chain.end(), object.inherited.begin(), object.inherited.end());
        std::vector<std::string> searched = ownRunPath ? environmentFolders : chain;
        const std::vector<std::string>& after = ownRunPath ? folders : environmentFolders;
        searched.insert(searched.end(), after.begin(), after.end());
        std::vector<Need> needs;
        // The loader maps what LD_PRELOAD names first, as the program's.
        for (std::size_t start = 0; first && start < variables.preload.size();) {
            const std::size_t end = std::min(variables.preload.find_first_of(" :", start), variables.preload.size());
            if (end > start) needs.push_back({variables.preload.substr(start, end - start), true});
            start = end + 1;
        }
        for (const std::string& name : search.needed)
            if (!name.empty()) needs.push_back({name});
        for (const Need& need : needs)
            if (std::string problem = libraries.needProblem(need, object, searched, chain, it, waiting); !problem.empty())
                return problem;
    }
    return {};
}

// What a refusal of a file that this check cannot read as a program adds:
// what to name instead.
constexpr const char* kNameTheProgram = "; name the program itself, not a script or another file that runs it";

// Why the code of the file that the kernel would run (resolved, a regular
// executable file that passed the path rule) could be another user's, or
// is not read whole, or empty: only an ELF program of this machine that
// this process can open is read (a script, a file it cannot read, another
// format runs what this check does not read); its interpreter and
// libraries are judged by librariesProblem.
std::string programProblem(const std::string& file, std::size_t maxLibraries)
{
    const std::string notRead = "it is not an ELF program of this machine that this check can read (";
    std::optional<ElfFile> elf;
    try {
        elf.emplace(file);
    } catch (const ElfError& error) {
        return notRead + error.what() + ")" + kNameTheProgram;
    }
    if (!elf->isElf64LittleEndian() || loaderPassesOver(*elf)) return notRead + "built for another machine)" + kNameTheProgram;
    if (const auto type = elf->header().e_type; type != ET_EXEC && type != ET_DYN)
        return notRead + "ELF type " + std::to_string(type) + ", not a program)" + kNameTheProgram;
    LibrarySearch search;
    try {
        search = librarySearch(*elf);
    } catch (const ElfError& error) {
        return std::string("what it loads cannot be read: ") + error.what();
    }
    return librariesProblem(file, search, maxLibraries);
}

}  // namespace

CheckedProgram checkProgram(const std::filesystem::path& path, std::size_t maxLibraries)
{
    if (!path.is_absolute()) return {{}, path.string() + " is not an absolute path"};
    const posixio::PathWalk found = posixio::walkPath(path.string());
    if (!found.whole || !S_ISREG(found.status.st_mode) || ::access(found.reached.c_str(), X_OK) != 0) return {};
    if (!found.cause.empty()) return {{}, found.cause};
    if (std::string cause = programProblem(found.reached, maxLibraries); !cause.empty()) return {{}, std::move(cause)};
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
    posixio::throwIfOutOfMemory(error);
    return findProgram(module, settings, error ? std::filesystem::path() : self);
}

}  // namespace dtmframe::trial
