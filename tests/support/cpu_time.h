// CPU time for the tests' speed bounds: unlike wall time it does not grow
// when other work shares the machine.
#pragma once

#include <sys/resource.h>

#include <chrono>

namespace test_support {

inline std::chrono::microseconds cpuTime(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// This process's own CPU time.
inline std::chrono::microseconds processCpuTime() { return cpuTime(RUSAGE_SELF); }

// The CPU time of the child processes that have ended and been waited for.
inline std::chrono::microseconds childrenCpuTime() { return cpuTime(RUSAGE_CHILDREN); }

}  // namespace test_support
