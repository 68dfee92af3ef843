// What runs in a child that the frame starts, from its start to the program
// it runs (child_code.cpp, whose rules its top states): the trial program's
// start, given to clone with CLONE_VM | CLONE_VFORK, on a stack of its own,
// and what it needs is made before it starts.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace dtmframe::trial::child {

// A time of CLOCK_MONOTONIC in nanoseconds, as the child reads it.
std::int64_t monotonicNow();

// The C library's clone under the name no sanitizer intercepts
// (ThreadSanitizer takes every clone for a fork, and its bookkeeping for the
// fork's child would run in one that shares the memory).
extern "C" int __clone(int (*function)(void*), void* stack, int flags, void* argument, ...);
inline constexpr auto cloneCall = __clone;

// A program to run: its path, arguments and environment; its standard
// error error, its descriptor 3 answer where that is not -1 (both above 3,
// close-on-exec), its input and output /dev/null, no other descriptor, the
// dispositions a program starts with and no signal blocked.
struct Program {
    const char* path;
    char* const* argv;
    char* const* envp;
    int error;
    int answer;
    int failure = 0;  // the child's: why the program did not run (errno), else 0
};

// clone's function for a program run in a process group of its own: it
// runs it, or says why not in failure and ends with 127.
int startProgram(void* program);

}  // namespace dtmframe::trial::child
