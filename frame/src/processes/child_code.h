// What runs in a child that the frame starts, from its start to the program
// it runs (child_code.cpp, whose rules its top states): the trial program's
// start, and the reaper that runs the loader asked where it looks for
// libraries. Each is given to clone with CLONE_VM | CLONE_VFORK, on a stack
// of its own, and what it needs is made before it starts.
#pragma once

#include <sys/types.h>

#include <cstddef>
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

// The reaper: a child subreaper in a process group of its own that runs a
// program as its child in that group, reads what the
// program writes on the pipe whose reading end is given until the program
// has ended, stopAt has come or output is full, then kills the program,
// kills and reaps every process left below it (a process whose parent ends
// is handed to it, one in a session of its own too) until none is left or
// endBy has come, and ends. Its answers are written here.
struct Reaper {
    Program program;
    int reading;           // the pipe's reading end; program.error is its writing end
    char* output;          // what the program said, at most room bytes
    std::size_t room;
    std::int64_t stopAt;   // CLOCK_MONOTONIC: the program is ended by then
    std::int64_t endBy;    // and all it left
    char* stack;           // where the program's child starts, before it runs the program
    std::size_t stackSize;

    // The reaper's answers; shared: it ran on this memory (valgrind runs a
    // child that would share it on a copy).
    bool shared = false;
    std::size_t said = 0;
    bool ended = false;    // the program ended by itself, as follows; else it was ended
    bool exited = false;   // else killed by a signal
    int number = 0;        // exit code or signal
    int left = -1;         // 0: nothing left; ETIMEDOUT: not by endBy; ENOENT: no /proc to find it in; -1: not done
};

// clone's function for the reaper.
int startReaper(void* reaper);

}  // namespace dtmframe::trial::child
