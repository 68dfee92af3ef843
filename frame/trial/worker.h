// The process in which the trial program tries a module: forked by the
// trial program, it alone loads the module.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <string_view>

namespace dtmframe::trial {

// What the worker says on its pipe: kDone after the last step, kOverMemory
// as it ends for needing more memory than its limit, or why it could not
// begin ("error ERRNO\n").
inline constexpr std::string_view kDone = "done\n";
inline constexpr std::string_view kOverMemory = "memory\n";
inline constexpr std::string_view kWorkerError = "error ";

struct WorkerSetup {
    const char* module;
    int pipe;                     // its writing end
    rlimit cpuLimits;             // workerCpuLimits (trial.h)
    rlim_t memoryLimit;           // workerMemoryLimit (trial.h)
    pid_t parent;                 // the trial program
    sigset_t signalMask;          // the mask the trial program started with
};

// In a process group of its own, ended with the trial program, without the
// frame's answer descriptor or its standard error, with its CPU limits, its
// memory limit, no core file and not dumpable: does with the module what a
// host does first, says kDone, and ends as a program ends (exit handlers
// run: the module's as well). Past its memory limit it says kOverMemory and
// ends at once with exit code 1.
[[noreturn]] void runWorker(const WorkerSetup& setup);

}  // namespace dtmframe::trial
