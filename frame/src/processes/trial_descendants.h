// The descendants of a child subreaper (the trial program; the reaper that
// runs the loader asked where it looks): it ends them all by killing and
// reaping its children until it has none. And the processes of a group,
// found in /proc, where the kernel signals no group through a descriptor.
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

// This process's children, from the kernel's lists where it keeps them,
// else from the parent of each process in /proc; nullopt when neither can
// be read.
std::optional<std::vector<pid_t>> children();
// The same into list, at most room of them: how many there are (more than
// room where it was too small), or -1. It and endDescendants keep the rules
// of child_code.cpp: the reaper, a child that shares the host's memory,
// calls them.
long listChildren(pid_t* list, std::size_t room);

// Kills each process of the process group whose leader the descriptor
// names, but the leader, through a descriptor of its own, where the kernel
// signals no group through a descriptor (before Linux 6.9). A process is
// killed only where its group, read after its descriptor was opened, is
// the leader's number, and it and the leader are found unreaped after: no
// other process can have had either number then. Once the leader is
// reaped, nothing is; so the leader, whose end another thread may reap, is
// left to the caller to kill after. Rounds until one finds none left to
// kill, as a process may fork before its kill takes; false where /proc
// cannot be read.
bool killGroupThroughDescriptors(int leader, pid_t group);

// Ends every process left below this one, a child subreaper: each process
// whose parent ends becomes its child, so killing and reaping its children
// until it has none ends them all. 0, ETIMEDOUT where some are left at
// endBy (CLOCK_MONOTONIC nanoseconds), ENOENT where /proc cannot be read,
// or another system error.
inline constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max();
int endDescendants(std::int64_t endBy = kNoEnd);

}  // namespace dtmframe::trial
