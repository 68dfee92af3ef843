// The descendants of a child subreaper (the trial program): it ends them
// by killing and reaping its children, numbers it holds until it reaps
// them, until it has none. It finds its children in /proc only where /proc
// is its own pid namespace's; nothing else is signalled.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace dtmframe::trial {

// Where the kernel lists each thread's children (in FOLDER/*/children, a
// kernel option); a test names a folder without the lists in g_taskFolder
// (a seam, see load_steps.h).
inline constexpr const char* kTaskFolder = "/proc/self/task";
#ifdef DTMFRAME_SEAMS
extern const char* g_taskFolder;
#endif
inline const char* taskFolder()
{
#ifdef DTMFRAME_SEAMS
    return g_taskFolder;
#else
    return kTaskFolder;
#endif
}

// Whether /proc is this process's pid namespace's: a proc file system whose
// /proc/self names this process's own number, and whose status of it names
// that number in no other namespace (its NSpid starts at the namespace of
// the /proc read).
bool ownProc();

// This process's children, from the kernel's lists where it keeps them,
// else from the parent of each process in /proc; nullopt where /proc is
// not this process's namespace's or cannot be read.
std::optional<std::vector<pid_t>> children();
// The same into list, at most room of them: how many there are (more than
// room where it was too small), or -1. It and endDescendants make the
// kernel's calls alone and allocate nothing.
long listChildren(pid_t* list, std::size_t room);

// Ends every process left below this one, a child subreaper: each process
// whose parent ends becomes its child, so killing and reaping its children
// until it has none ends them all. Each is killed by its number while it is
// this one's unreaped child; one that has ended already is only reaped. A
// child spared (the worker, whose end is taken apart) is neither signalled
// nor reaped: it returns once no other child is left.
// error: 0, ETIMEDOUT where some are left at endBy (CLOCK_MONOTONIC
// nanoseconds), ENOENT where some may be left and /proc is not this
// process's namespace's or cannot be read (none is signalled then), or
// another system error; stayed: whether one it killed ended by that kill,
// as its reaped status says (one that ended by itself, also as it was
// killed, was not left running).
struct EndedDescendants {
    int error = 0;
    bool stayed = false;
};
inline constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max();
EndedDescendants endDescendants(std::int64_t endBy = kNoEnd, pid_t spared = 0);

}  // namespace dtmframe::trial
