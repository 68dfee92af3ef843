// A process that the frame starts and ends: the trial program. It is
// started without a copy of the host (the child shares its memory and holds
// the starting thread until it runs the program: child_code.h), and
// watched, signalled and reaped through its process descriptor, which names
// that process alone whoever reaps it and whatever number the system hands
// on; a number is never signalled.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "posix/file_descriptor.h"

namespace dtmframe::trial {

// How a process ended, as far as this process can see it.
struct ProcessEnd {
    enum State { Running, Ended, Unseen } state = Running;  // Unseen: reaped elsewhere, or not watched
    bool exited = false;                                     // else killed by signal
    int number = 0;                                          // exit code or signal
};

// What to start: the program by its path, with its arguments (the first its
// name) and its environment; its standard input and output /dev/null, its
// standard error error, its descriptor 3 answer (a pipe's writing end), and
// no other descriptor of this process.
struct SpawnRequest {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int error = -1;
    int answer = -1;
};

// A process started in a process group of its own, with the signal
// dispositions a program starts with and no signal blocked, whatever the
// host set. Its end is looked at without reaping it. On every way out one
// held through its descriptor is killed and reaped once it has ended (one
// the system holds longer is left to whoever reaps this process's
// children); one not held is never signalled, and reaped only where it has
// ended by then, else let go.
//
// It is started with clone (CLONE_VM | CLONE_VFORK | CLONE_PIDFD), which
// gives its process descriptor for the process made, before any other
// thread can reap it. It is waited for, looked at, signalled and reaped
// through that descriptor, which names it alone whoever reaps it and
// whatever number the system hands on; nothing else is signalled, and
// nothing of /proc is read.
//
// Where the kernel or a filter refuses CLONE_PIDFD (valgrind), it is
// started with posix_spawn, and no descriptor is taken for it: one opened
// by its number after may name another process, as another thread may
// have reaped it meanwhile. Its end is looked at by its number then, and
// it is never signalled: it ends by itself once no one reads its answer.
// So is one started by clone on a kernel that gives no descriptor (before
// 5.2): once it runs the program its end signals SIGCHLD, as any program's
// does, so another thread's wait may take it and its number be handed on.
class ChildProcess {
public:
    // How long a process killed is waited for: one that the system holds
    // longer (in an uninterruptible wait) is left to whoever reaps this
    // process's children.
    static constexpr std::chrono::seconds kKilledEnd{5};

    explicit ChildProcess(const SpawnRequest& request);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 once started, else the system error (nothing runs then).
    int error() const { return m_error; }
    // Whether its end can be seen: not where it was let go.
    bool watched() const { return m_pid > 0; }
    // Whether it is held through its descriptor: else it is never signalled.
    bool held() const { return m_descriptor.valid(); }

    // Its end as it is now, without reaping it.
    ProcessEnd look() const;
    // Waits until it has ended, the deadline has passed or one of the pipes
    // has something to read (one whose descriptor is -1 is passed over); a
    // minute at most. False when the system refused the wait (errno).
    bool waitFor(std::chrono::steady_clock::time_point deadline, std::span<const pollfd> pipes);
    // Whether it has ended by the deadline, reaped or not.
    bool waitForEnd(std::chrono::steady_clock::time_point deadline);
    // It reaped, once it has ended.
    void reap();
    // It killed and waited for until the deadline where it is held, and
    // reaped if it has ended by then; else left to whoever reaps this
    // process's children.
    void end(std::chrono::steady_clock::time_point deadline);
    // It let go: nothing is looked at, signalled or reaped after.
    void release() { m_pid = -1; }

private:
    bool startCloned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer);
    void startSpawned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer);

    pid_t m_pid = -1;
    int m_error = 0;
    posixio::FileDescriptor m_descriptor;  // the process descriptor, readable once it has ended
    bool m_endUsable = true;
    bool m_ended = false;  // reaped here, or ended as far as it can be
};

}  // namespace dtmframe::trial
