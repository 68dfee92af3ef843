// Where the trial program is, and whether a program file may be run: only
// one that no other user can replace, through any folder on its way, nor
// its interpreter.
#pragma once

#include <filesystem>
#include <string>

#include "frame/module.h"

namespace dtmframe::trial {

// A program file as checked: its path with every symbolic link resolved
// when it may be run; else empty, with why not (empty too when no program
// file is there).
struct CheckedProgram {
    std::filesystem::path resolved;
    std::string cause;
};

// Checks the program at path (absolute), following its symbolic links, by
// the rule of posix/trust.h: every folder on the way, every link and the
// file itself belong to root or this process's effective user; a folder
// that another user can write (others, a group that is not its owner's
// private group, the users and groups an access control list names) is
// sticky; the file is a regular executable file that no other user can
// write. It is an ELF program of this machine (a script, another format is
// refused, as is a file that cannot be read, naming the system's cause).
// Its interpreter (its first PT_INTERP, as the kernel reads it) passes the
// same rule by its path alone, or where it is missing cannot be made by
// another user (othersCanPlace), a relative path from the working folder;
// it is never run here. A refusal names the entry, who else can write it
// and what to do.
CheckedProgram checkProgram(const std::filesystem::path& path);

// Why the kernel did not run the program (absolute) that it refused with
// error, the system's cause first. Where the cause is its interpreter, as
// the file system shows it, what that interpreter is and what to do: one
// missing or out of reach (ENOENT, EACCES), one that is no regular file,
// may not be executed or lies on a file system mounted noexec (EACCES),
// one of which less than an ELF header is read (EIO) or that is no ELF
// program of this machine (ELIBBAD).
std::string notRunCause(const std::filesystem::path& program, int error);

// What a program (absolute) that ended by a signal before it started may
// have met, the words that follow that end: its interpreter, where it names
// one that is not the loader this process runs with (which the kernel runs
// as it runs a program; one that is no loader ends so, by a signal), and
// what to do; empty otherwise. Nothing is run to learn it.
std::string unstartedCause(const std::filesystem::path& program);

// The trial program for the module (absolute), resolved, or why there is
// none. Looks at what settings.program names, else what DTMFRAME_TRIAL names,
// else beside the running program, at the installed place seen from its
// folder, beside the module and at the installed place seen from the
// module's folder (each ".." read as the kernel reads it, through links);
// runs the first one there that checkProgram passes.
struct FoundProgram {
    std::filesystem::path path;
    std::string problem;
};
FoundProgram findProgram(const std::filesystem::path& module, const TrialSettings& settings,
                         const std::filesystem::path& runningProgram);
// The same from this process's own program.
FoundProgram findProgram(const std::filesystem::path& module, const TrialSettings& settings);

}  // namespace dtmframe::trial
