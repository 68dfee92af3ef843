// CPU time, for tests that compare the cost of two works. Unlike wall time
// it does not grow while the process waits for the machine, but it does
// grow while other work shares the caches and the memory: a test compares
// two measurements taken side by side in one run, never one with a fixed
// limit.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>

namespace test_support {

// This thread's CPU time.
inline std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The CPU time this thread spends in work.
template <class Work>
std::chrono::nanoseconds cpuTimeOf(Work&& work)
{
    const auto start = threadCpuTime();
    work();
    return threadCpuTime() - start;
}

// How many times the CPU time of one work is that of a base work, each the
// least of up to turns measurements (a measure runs its work and returns
// the CPU time it took) taken in alternation, so that load that comes and
// goes weighs on both. Stops at the first turn within bound: work that
// costs more than the bound allows exceeds it in every turn.
template <class MeasureBase, class Measure>
double leastCpuTimeRatio(MeasureBase measureBase, Measure measure, double bound, int turns = 3)
{
    using std::chrono::nanoseconds;
    nanoseconds base = nanoseconds::max(), measured = nanoseconds::max();
    double ratio = 0;
    for (int turn = 0; turn < turns; ++turn) {
        base = std::min<nanoseconds>(base, measureBase());
        measured = std::min<nanoseconds>(measured, measure());
        ratio = double(measured.count()) / double(std::max<nanoseconds::rep>(base.count(), 1));
        if (ratio <= bound) break;
    }
    return ratio;
}

}  // namespace test_support
