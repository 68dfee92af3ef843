// Where the trial program is, and whether a program file may be run: only
// one that no other user can replace, through any folder on its way, nor
// any library it loads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "frame/module.h"

namespace dtmframe::trial {

// A program file as checked: its path with every symbolic link resolved
// when it may be run; else empty, with why not (empty too when no program
// file is there).
struct CheckedProgram {
    std::filesystem::path resolved;
    std::string cause;
};

// No program loads more libraries than this from outside the system's
// folders.
constexpr std::size_t kMaxLibraries = 1024;

// Checks the program at path (absolute), following its symbolic links, by
// the rule of posix/trust.h: every folder on the way, every link and the
// file itself belong to root or this process's effective user; a folder
// that another user can write (others, a group that is not its owner's
// private group, the users and groups an access control list names) is
// sticky; the file is a regular executable file that no other user can
// write. It is run only where this check reads it whole: an ELF program of
// this machine that this process can open (a script, a file it cannot
// read, another format is refused, as what they run is not read). Its
// interpreter (PT_INTERP, the first, as the kernel reads it) passes
// walkPath, or where it is missing cannot be made by another user
// (othersCanPlace), a relative path from the working folder. The libraries
// it loads are its code too, found as the loader finds them in the
// environment the trial program is given (trialEnvironment), read from the
// dynamic segments (librarySearch): the folders each run path names
// ($ORIGIN the folder of the object that names it, an empty or relative
// entry from the working folder; any other token refuses it), and those of
// LD_LIBRARY_PATH (its last entry, split at ':' and ';', $ORIGIN the
// program's folder), pass walkPath and no other user can write them, sticky
// or not, or make one that is missing (othersCanWriteIn), and so do the
// subfolders of each that the loader looks in first (loaderSubfolders), a
// missing one judged where it would be made; each library that LD_PRELOAD
// names (its last entry, split at ' ' and ':') and each that it or a
// library it loads needs, looked for in those folders in the loader's
// order (a name with a '/' by its path), passes the program's own check,
// the links to it followed, and each place looked at before it that is
// missing cannot be made by another user; a library found in none of them
// comes from the system's folders, which are not read; at most
// maxLibraries of them. LD_AUDIT, whose libraries choose where the loader
// looks, refuses it. A refusal names the entry, who else can write it and
// what to do.
CheckedProgram checkProgram(const std::filesystem::path& path, std::size_t maxLibraries = kMaxLibraries);

// The subfolders that the loader at interpreter looks in, in its order,
// within each folder a library search path names, before the folder itself
// ("glibc-hwcaps/x86-64-v3", "tls/x86_64", "x86_64": they depend on the
// loader and the machine), as the loader itself says (LD_DEBUG=libs); or why
// they cannot be known.
struct LoaderSubfolders {
    std::vector<std::string> names;
    std::string cause;
};
LoaderSubfolders loaderSubfolders(const std::string& interpreter);
// The same read from what the loader at interpreter said (LD_DEBUG=libs)
// when asked to search kAskedFolder (processes/asked_loader.h): its line
// for that folder, the subfolders it names before the folder itself.
LoaderSubfolders readLoaderSubfolders(std::string_view said, const std::string& interpreter);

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
