#include "checks/trial_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "frame/elf_file.h"
#include "posix/file_descriptor.h"
#include "posix/resolved_path.h"
#include "posix/trust.h"
#include "processes/trial.h"

namespace dtmframe::trial {
namespace {

// What a refusal of a file that this check cannot read as a program adds:
// what to name instead.
constexpr const char* kNameTheProgram = "; name the program itself, not a script or another file that runs it";
// What a refusal whose cause is the trial program's interpreter says to do.
constexpr const char* kNameTheLoader = "name a trial program whose interpreter is this system's loader";

// Why the file that the kernel would run (resolved, a regular executable
// file that passed the path rule) is not to be run, or empty: only an ELF
// program of this machine is run (a script, another format runs what this
// check does not judge); one that cannot be read is refused with the
// system's cause. Its interpreter, which the kernel maps with it, passes
// othersCanPlace, judged by its path and never run here.
std::string programProblem(const std::string& file)
{
    const std::string notElf = "it is not an ELF program of this machine (";
    std::optional<ElfFile> elf;
    std::optional<std::string> interpreter;
    try {
        elf.emplace(file);
        if (!ofThisMachine(*elf)) return notElf + "built for another machine)" + kNameTheProgram;
        if (const auto type = elf->header().e_type; type != ET_EXEC && type != ET_DYN)
            return notElf + "ELF type " + std::to_string(type) + ", not a program)" + kNameTheProgram;
        interpreter = interpreterOf(*elf);
    } catch (const ElfReadError& error) {
        return std::string("it cannot be checked: ") + error.what();
    } catch (const ElfError& error) {
        return notElf + error.what() + ")" + kNameTheProgram;
    }
    // Without an interpreter the kernel maps the program alone; with an
    // empty name it runs nothing.
    if (!interpreter || interpreter->empty()) return {};
    const std::string problem = posixio::othersCanPlace(*interpreter);
    return problem.empty() ? problem : "its interpreter " + problem;
}

// The interpreter a program names (its first PT_INTERP), or nullopt where
// it names none or cannot be read as an ELF file.
std::optional<std::string> interpreterAt(const std::filesystem::path& program)
{
    try {
        return interpreterOf(ElfFile(program));
    } catch (const ElfError&) {
        return std::nullopt;
    }
}

// Why the kernel would not run the file at path, of that status, as this
// user: not a regular file, on a file system mounted noexec, no right to
// execute it (which a check of access finds on such a file system too); or
// empty.
std::string execProblem(const std::string& path, const struct stat& status)
{
    if (std::string type = posixio::typeProblem(status.st_mode); !type.empty()) return type;
    struct statvfs system {};
    if (::statvfs(path.c_str(), &system) == 0 && (system.f_flag & ST_NOEXEC)) return "lies on a file system mounted noexec";
    if (::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0 && errno == EACCES) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(status.st_mode & 07777));
        return std::string("may not be executed by this user (mode ") + mode + ")";
    }
    return {};
}

}  // namespace

CheckedProgram checkProgram(const std::filesystem::path& path)
{
    if (!path.is_absolute()) return {{}, path.string() + " is not an absolute path"};
    const posixio::PathWalk found = posixio::walkPath(path.string());
    if (!found.whole || !S_ISREG(found.status.st_mode) || ::access(found.reached.c_str(), X_OK) != 0) return {};
    if (!found.cause.empty()) return {{}, found.cause};
    if (std::string cause = programProblem(found.reached); !cause.empty()) return {{}, std::move(cause)};
    return {found.reached, {}};
}

std::string notRunCause(const std::filesystem::path& program, int error)
{
    const std::string cause = program.string() + ": " + posixio::systemCause(error);
    if (error != EIO && error != ELIBBAD && error != ENOENT && error != EACCES) return cause;
    const std::optional<std::string> interpreter = interpreterAt(program);
    if (!interpreter || interpreter->empty()) return cause;
    // The kernel runs a regular file that this user may execute, on a file
    // system that lets it: the program first, then its interpreter.
    struct stat status {};
    if (error == EACCES && (::stat(program.c_str(), &status) != 0 || !execProblem(program.string(), status).empty()))
        return cause;
    const std::string named = cause + " (its interpreter " + *interpreter;
    const std::string what = std::string(": ") + kNameTheLoader + ")";
    if (::stat(interpreter->c_str(), &status) != 0) {
        const int missing = errno;
        if (error != ENOENT && error != EACCES) return cause;
        return named + (missing == ENOENT ? " is missing" : ": " + posixio::pathCause(missing)) + what;
    }
    if (error == ENOENT) return cause;
    if (error == EACCES) {
        const std::string problem = execProblem(*interpreter, status);
        return problem.empty() ? cause : named + " " + problem + what;
    }
    // The kernel loads the interpreter as a program of its own: it reads its
    // ELF header (EIO where the file holds less), then wants an ELF file of
    // this machine (ELIBBAD).
    std::string elf;
    if (status.st_size < off_t(sizeof(Elf64_Ehdr))) {
        elf = std::to_string(status.st_size) + " bytes, shorter than an ELF header (a script, say)";
    } else {
        try {
            if (!ofThisMachine(ElfFile(*interpreter))) elf = "built for another machine";
        } catch (const ElfReadError&) {
        } catch (const ElfError& notElf) {
            elf = notElf.what();
        }
    }
    if (elf.empty())
        return cause + " (the kernel could not load it with its interpreter " + *interpreter +
               ": one of the two is cut short or damaged)";
    return named + " is " + elf + ", where the kernel loads an ELF program of this machine" + what;
}

std::string unstartedCause(const std::filesystem::path& program)
{
    const std::optional<std::string> interpreter = interpreterAt(program);
    if (!interpreter || interpreter->empty()) return {};
    // The loader this program runs with, where it has one.
    const std::optional<std::string> own = interpreterAt("/proc/self/exe");
    const bool runsWithOne = own && !own->empty();
    struct stat theirs {}, ours {};
    if (runsWithOne && ::stat(own->c_str(), &ours) == 0 && ::stat(interpreter->c_str(), &theirs) == 0 &&
        ours.st_dev == theirs.st_dev && ours.st_ino == theirs.st_ino)
        return {};
    return ", perhaps as its interpreter " + *interpreter + " is no loader" +
           (runsWithOne ? " (this program runs with " + *own + ")" : "") + ": " + kNameTheLoader;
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
