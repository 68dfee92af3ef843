#include "checks/trial_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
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
    if (error) {
        cause = what + " the working folder, which cannot be known: " + error.message();
        return {};
    }
    return path.empty() ? working.string() : (working / path).string();
}

// The folders that run paths name, read as the loader reads them, or why
// they cannot be known.
std::vector<std::string> runPathFolders(const std::vector<std::string>& lists, const std::string& origin,
                                        const std::string& what, std::string& cause)
{
    std::vector<std::string> folders;
    for (const std::string& list : lists)
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            std::string folder = loaderPath(list.substr(start, end - start), origin, what, cause);
            if (!cause.empty()) return {};
            folders.push_back(std::move(folder));
            start = end + 1;
        }
    return folders;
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

// Why the loader that the kernel maps for a program (its PT_INTERP) could
// be another user's, or empty: by the path rule alone (othersCanPlace); it
// loads nothing itself.
std::string loaderProblem(const std::string& interpreter)
{
    const std::string problem = posixio::othersCanPlace(interpreter);
    return problem.empty() ? problem : "its interpreter " + problem;
}

// Why a library the program would load from a folder that a run path names
// (or by a path its needs give) could be another user's, or empty: the
// libraries each object needs are looked for as the loader looks for
// them (in its DT_RUNPATH folders, else in its DT_RPATH folders and those
// of the objects that loaded it, nearest first; in each folder, first in
// the subfolders of it that the loader looks in); in each such place where
// a file has that name, the file, each link followed and the folders on the
// way pass the program's own check, until the file that the loader takes,
// whose own needs are then looked for in turn, each file once; a place
// where no file has that name passes othersCanPlace. A name found in no
// such folder comes from the system's folders, which this check does not
// read. Each folder a run path names passes othersCanWriteIn, and so does
// each subfolder of it the loader looks in, judged once, where the first
// folder of its path below the folder is there (one that is missing would
// be made in the folder).
std::string librariesProblem(const std::string& program, std::size_t maxLibraries)
{
    std::deque<Loaded> waiting{{program, std::filesystem::path(program).parent_path().string(), {}}};
    std::set<std::string> seen{program};
    // Each folder a run path names that has passed, with the places the
    // loader looks in for it: the subfolders there, then the folder.
    std::map<std::string, std::vector<std::string>> lookedIn;
    // Folders, resolved, that no other user can write: a place missing in
    // one of them cannot be made by another user.
    std::set<std::string> unwritable;
    std::string interpreter;
    std::optional<LoaderSubfolders> subfolders;  // learned at the first folder a run path names
    for (bool first = true; !waiting.empty(); first = false) {
        const Loaded object = std::move(waiting.front());
        waiting.pop_front();
        const std::string shown = posixio::withDotsResolved(object.path).string();
        const std::string it = first ? "it" : "its library " + shown;
        const std::string itsRunPath = first ? "its run path" : "the run path of its library " + shown;
        LibrarySearch search;
        try {
            search = librarySearch(ElfFile(object.path));
        } catch (const ElfError& error) {
            return "what " + it + " loads cannot be read: " + error.what();
        }
        if (first) {
            // Without an interpreter, no loader runs and nothing is loaded.
            if (search.interpreter.empty()) return {};
            if (std::string problem = loaderProblem(search.interpreter); !problem.empty()) return problem;
            // A relative one the kernel takes from the working folder; the
            // loader, run, would take its name for a library's.
            std::error_code error;
            interpreter = search.interpreter.starts_with('/')
                              ? search.interpreter
                              : (std::filesystem::current_path(error) / search.interpreter).string();
        }
        std::string cause;
        const std::vector<std::string> folders = runPathFolders(search.runPaths, object.origin, itsRunPath + " names", cause);
        if (!cause.empty()) return cause;
        for (const std::string& folder : folders) {
            if (lookedIn.contains(folder)) continue;
            const posixio::PathWalk walked = posixio::walkPath(folder);
            if (const std::string writers = posixio::othersCanWriteIn(folder, walked); !writers.empty())
                return itsRunPath + " names " + writers;
            unwritable.insert(walked.reached);
            if (!subfolders) subfolders = loaderSubfolders(interpreter);
            if (!subfolders->cause.empty()) return subfolders->cause;
            std::vector<std::string> places;
            for (const std::string& name : subfolders->names) {
                struct stat status {};
                if (::lstat((folder + '/' + name.substr(0, name.find('/'))).c_str(), &status) != 0 && errno == ENOENT) continue;
                const std::string subfolder = folder + '/' + name;
                const posixio::PathWalk found = posixio::walkPath(subfolder);
                if (const std::string writers = posixio::othersCanWriteIn(subfolder, found); !writers.empty())
                    return itsRunPath + " names " + folder + ", in which the loader looks in " + writers;
                unwritable.insert(found.reached);
                if (found.whole && S_ISDIR(found.status.st_mode)) places.push_back(subfolder);
            }
            places.push_back(folder);
            lookedIn.emplace(folder, std::move(places));
        }
        // What its needs are looked in: its DT_RUNPATH folders, else the
        // DT_RPATH chain, which the libraries it loads inherit.
        const bool ownRunPath = !search.inherited && !search.runPaths.empty();
        std::vector<std::string> chain = ownRunPath ? std::vector<std::string>() : folders;
        chain.insert(chain.end(), object.inherited.begin(), object.inherited.end());
        const std::vector<std::string>& searched = ownRunPath ? folders : chain;
        for (const std::string& written : search.needed) {
            if (written.empty()) continue;
            // A name with a '/' is a path, which the loader opens as it is
            // (a relative one from the working folder), as is one with a
            // '$' once its $ORIGIN is expanded.
            std::vector<std::string> places;
            if (written.find_first_of("/$") != std::string::npos)
                places.push_back(loaderPath(written, object.origin, it + " needs", cause));
            else
                for (const std::string& folder : searched)
                    for (const std::string& place : lookedIn.at(folder)) places.push_back(place + '/' + written);
            if (!cause.empty()) return cause;
            for (const std::string& place : places) {
                const posixio::PathWalk found = posixio::walkPath(place);
                if (!found.whole) {
                    // Whoever can write where it would be made can put it
                    // there before the loader looks.
                    if (!found.cause.empty() || !unwritable.contains(found.reached)) {
                        const std::string problem = posixio::othersCanPlace(posixio::withDotsResolved(place).string(), found);
                        if (!problem.empty()) return "it looks for " + problem;
                        unwritable.insert(found.reached);
                    }
                    continue;
                }
                if (!found.cause.empty()) return "it loads " + posixio::withDotsResolved(place).string() + ": " + found.cause;
                if (!S_ISREG(found.status.st_mode)) break;
                try {
                    if (loaderPassesOver(ElfFile(found.reached))) continue;
                } catch (const ElfError&) {
                    // The loader fails on it, or cannot open it and looks on.
                    continue;
                }
                if (seen.insert(found.reached).second) {
                    // The program itself is no library.
                    if (seen.size() - 1 > maxLibraries)
                        return "it loads more than " + std::to_string(maxLibraries) +
                               " libraries from the folders its run paths name";
                    waiting.push_back({place, std::filesystem::path(place).parent_path().string(), chain});
                }
                break;
            }
        }
    }
    return {};
}

// The kernel runs a script's interpreter that is a script in turn, and so
// on, for this many scripts as interpreters; a longer chain fails (ELOOP).
constexpr int kMaxInterpreterScripts = 4;

// A script's #! line as the kernel reads it: the interpreter's path, and
// the rest of the line, one argument, without the blanks around it.
struct ScriptLine {
    std::string interpreter;
    std::string argument;
};

// As much as the kernel reads of a file to tell how to run it.
std::string fileStart(const std::string& file)
{
    char start[256] = {};
    std::ifstream stream(file, std::ios::binary);
    stream.read(start, sizeof start);
    return std::string(start, std::size_t(stream.gcount()));
}

// The #! line at the start of a file, or none where it is no script.
std::optional<ScriptLine> scriptLine(std::string_view head)
{
    if (!head.starts_with("#!")) return std::nullopt;
    std::string_view line = head.substr(2, head.find('\n') - 2);
    line = line.substr(0, line.find('\0'));
    const std::size_t from = std::min(line.find_first_not_of(" \t"), line.size());
    const std::size_t end = std::min(line.find_first_of(" \t", from), line.size());
    std::string_view argument = line.substr(end);
    argument.remove_prefix(std::min(argument.find_first_not_of(" \t"), argument.size()));
    argument = argument.substr(0, argument.find_last_not_of(" \t") + 1);
    return ScriptLine{std::string(line.substr(from, end - from)), std::string(argument)};
}

// What one check has judged: the bound on the libraries of each file, and
// the commands env runs, each judged once.
struct Judging {
    std::size_t maxLibraries;
    std::set<std::string> commands;
};

std::string interpreterProblem(const ScriptLine& line, int links, Judging& judging);

// Why the code of a file that the kernel runs (resolved, a regular
// executable file that passed the path rule) could be another user's, or
// empty: a script's interpreter (links: how many #! lines led to the file),
// a program's interpreter and libraries (librariesProblem). A file that is
// neither runs nothing.
std::string codeProblem(const std::string& file, int links, Judging& judging)
{
    const std::string head = fileStart(file);
    if (const std::optional<ScriptLine> line = scriptLine(head)) {
        if (links > kMaxInterpreterScripts)
            return "it is a script too, past the " + std::to_string(kMaxInterpreterScripts) +
                   " scripts as interpreters that the kernel runs";
        // With no interpreter named, the kernel runs nothing.
        return line->interpreter.empty() ? std::string() : interpreterProblem(*line, links + 1, judging);
    }
    if (!head.starts_with(std::string_view(ELFMAG, SELFMAG))) return {};
    return librariesProblem(file, judging.maxLibraries);
}

// Why what env runs, the command a script's #! line gives it, could be
// another user's code, or empty. A leading '-' env takes for an option and
// a '=' for a variable's value, which this check does not read: refused.
// A name with a '/' is the command's path (a relative one from the working
// folder); any other is looked for as env looks for it (execvp) in the
// folders PATH names in the environment the trial program is given, this
// process's own (/bin:/usr/bin without PATH; an empty entry the working
// folder): each place looked at passes othersCanPlace, one where the file
// cannot run passed over, until the command, which is judged as a program
// that is run afresh. Found nowhere, env runs nothing.
std::string envProblem(const std::string& env, const std::string& command, Judging& judging)
{
    const std::string its = "its interpreter " + env;
    // Without one, env runs the script again by the path it was run by.
    if (command.empty()) return {};
    if (command.starts_with('-') || command.find('=') != std::string::npos)
        return its + " is given " + command.substr(0, 200) + ", which this check cannot read as env does";
    std::vector<std::string> places;
    if (command.find('/') != std::string::npos) {
        places.push_back(command);
    } else {
        const char* path = ::getenv("PATH");
        const std::string list = path ? path : "/bin:/usr/bin";
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            places.push_back(end == start ? command : list.substr(start, end - start) + '/' + command);
            start = end + 1;
        }
    }
    for (const std::string& place : places) {
        const posixio::PathWalk found = posixio::walkPath(place);
        if (std::string problem = posixio::othersCanPlace(place, found); !problem.empty()) return its + " looks for " + problem;
        if (!found.whole || !S_ISREG(found.status.st_mode) || ::access(found.reached.c_str(), X_OK) != 0) continue;
        if (!judging.commands.insert(found.reached).second) return {};
        const std::string problem = codeProblem(found.reached, 0, judging);
        return problem.empty() ? problem : its + " runs " + place + ": " + problem;
    }
    return {};
}

// Why the interpreter a script's #! line names (links: how many #! lines
// led to it) could be another user's code, or empty: it passes the path
// rule (othersCanPlace; a relative path from the working folder, as the
// kernel takes it), and, where the kernel can run it, codeProblem; where it
// is env (so named or so resolved), so does what env runs (envProblem).
std::string interpreterProblem(const ScriptLine& line, int links, Judging& judging)
{
    const std::string its = "its interpreter ";
    const posixio::PathWalk found = posixio::walkPath(line.interpreter);
    if (std::string problem = posixio::othersCanPlace(line.interpreter, found); !problem.empty()) return its + problem;
    if (!found.whole || !S_ISREG(found.status.st_mode) || ::access(found.reached.c_str(), X_OK) != 0) return {};
    if (std::string problem = codeProblem(found.reached, links, judging); !problem.empty())
        return its + line.interpreter + ": " + problem;
    if (std::filesystem::path(line.interpreter).filename() != "env" && std::filesystem::path(found.reached).filename() != "env")
        return {};
    return envProblem(line.interpreter, line.argument, judging);
}

}  // namespace

CheckedProgram checkProgram(const std::filesystem::path& path, std::size_t maxLibraries)
{
    if (!path.is_absolute()) return {{}, path.string() + " is not an absolute path"};
    const posixio::PathWalk found = posixio::walkPath(path.string());
    if (!found.whole || !S_ISREG(found.status.st_mode) || ::access(found.reached.c_str(), X_OK) != 0) return {};
    if (!found.cause.empty()) return {{}, found.cause};
    // Its interpreters and the libraries they and it load are as much its code.
    Judging judging{maxLibraries, {found.reached}};
    if (std::string cause = codeProblem(found.reached, 0, judging); !cause.empty()) return {{}, std::move(cause)};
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
