// Where the trial program is, and whether a program file may be run: only
// one that no other user can replace, through any folder on its way.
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

// Checks the program at path (absolute), following its symbolic links:
// every folder on the way, every link and the file itself belong to root or
// this process's effective user; a folder that others, or a group that
// another user has (as the group and user databases list them), can write
// is sticky; the file is a regular executable file that no other user can
// write. An entry with an access control list is writable by others where
// its group is. The folders its run path names are checked as well, as the
// libraries it loads are its code too, read from its dynamic segment as the
// loader reads them (DT_RUNPATH, else DT_RPATH; $ORIGIN its folder, an empty
// or relative entry from the working folder): one that exists passes the
// same check and no other user can write it; where one is missing, no other
// user can write the last folder of its path that exists. A refusal names
// the entry, who else can write it and, for one that is not sticky, what
// leaves it to its owner.
CheckedProgram checkProgram(const std::filesystem::path& path);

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
