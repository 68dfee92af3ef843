// The trial of a module before this process loads it: the trial program,
// started afresh, has the module tried by a process of its own that does
// with it what a host does first, ends every process left behind, then
// answers on a pipe. A module that makes that process crash, end early, spin
// or block, or leave a process running, is refused; this process never runs
// its code for that.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/module.h"

namespace dtmframe::trial {

// The trial program's file name.
inline constexpr const char* kProgramName = "dtmframe-trial";
// The environment variable that names another trial program.
inline constexpr const char* kProgramVariable = "DTMFRAME_TRIAL";

// Why the module at path (absolute) must not be loaded, or empty when its
// trial passed. A negative time limit refuses it.
std::string problem(const std::filesystem::path& module, const TrialSettings& settings);

// The environment the trial program is given: this process's, each entry
// as it is, in its order.
std::vector<std::string> trialEnvironment();

// Whether the trial program is started with clone and CLONE_PIDFD; where
// the kernel refuses it, it is started with
// posix_spawn and held by no descriptor, which a test turns this off to
// try. Once a spawned one has started, a test may reap it and hand its
// number on (g_spawned, given its number and program).
// Seams, see load_steps.h.
#ifdef DTMFRAME_SEAMS
extern bool g_processDescriptors;
extern void (*g_spawned)(pid_t pid, const std::string& program);
#else
inline constexpr bool g_processDescriptors = true;
#endif

// The trial program: dtmframe-trial MODULE PARENT_PID CPU_SECONDS
// MEMORY_MIB TIME_LIMIT_MS, its answer on descriptor kAnswerDescriptor:
// kStarted once it runs, then its verdict's line once the process that
// tried the module has ended and every process that one left is gone.
inline constexpr int kAnswerDescriptor = 3;
inline constexpr std::string_view kStarted = "started\n";

// How the trial of a module ended.
struct Verdict {
    enum Kind {
        Passed,      // it did everything and ended with status 0
        Exited,      // it ended with an exit code: number; done: after saying it did everything
        Signalled,   // it was killed by signal number
        OverCpu,     // it used up its CPU time
        OverMemory,  // it said that it needed more memory than its limit
        Killed,      // killed by SIGKILL after cpuUsed, more than half its CPU time: maybe its CPU limit, maybe another
        Blocked,     // it did not end within the time limit
        Left,        // it left processes that the trial program cannot find: /proc is not its namespace's
        Stayed,      // it passed but left a process running, which the trial program ended
        Held,        // its end, or what it left, was held by a tracer the trial program cannot end, or by the system
        Failed,      // the trial program could not try it: number is the system error
    };
    Kind kind = Failed;
    int number = 0;
    bool done = false;
    std::chrono::milliseconds cpuUsed{0};
};

// The verdict as the trial program writes it, without its line end, and
// read back (nullopt: not a verdict, or more than one line).
std::string verdictLine(const Verdict& verdict);
std::optional<Verdict> readVerdict(std::string_view line);

// The CPU limits of the process that tries the module, for the limit asked
// (TrialSettings::cpuLimit), within this process's hard limit, which only a
// privileged process may raise: SIGXCPU at the soft limit, the limit asked
// (at least 1 s, at most a second under the hard limit), and SIGKILL a
// second later (at the hard limit at most).
rlimit workerCpuLimits(std::chrono::seconds asked);

// The memory limit of the process that tries the module, in bytes, for the
// limit asked in MiB (TrialSettings::memoryLimitMiB): the lowest of it and
// this process's hard limits of address space and of data, which the trial
// program inherits; none (RLIM_INFINITY) where all three are none (the
// largest asked is none). Which of them it is: resource is RLIMIT_AS or
// RLIMIT_DATA for this process's, -1 for the one asked.
struct MemoryLimit {
    rlim_t bytes = RLIM_INFINITY;
    int resource = -1;
};
MemoryLimit workerMemoryLimit(std::uint64_t askedMiB);
// The limit as a refusal names it: "64 MiB of memory", or "600 MiB of
// memory, the host's hard limit of address space (ulimit -v)".
std::string shownMemoryLimit(const MemoryLimit& limit);

// The verdict on a worker that ended with status (as waitpid gives it)
// after it used the CPU time used, under the soft limit cpuLimit; done: it
// said it was done. SIGKILL is its CPU limit's once it used cpuLimit or
// more, another's before half of it, and either between the two (Killed).
Verdict endVerdict(int status, std::chrono::microseconds used, std::chrono::seconds cpuLimit, bool done);

// now + limit (a negative limit as none), saturated at the clock's end: a
// limit of milliseconds::max() never passes.
std::chrono::steady_clock::time_point deadlineAfter(std::chrono::milliseconds limit);

}  // namespace dtmframe::trial
