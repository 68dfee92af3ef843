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
// host set; its group is killed and it is reaped on every way out. Its end
// is looked at without reaping it.
//
// It is started with clone (CLONE_VM | CLONE_VFORK | CLONE_PIDFD), which
// gives its process descriptor for the process made, before any other
// thread can reap it. It is waited for, looked at, signalled and reaped
// through that descriptor, never by its number. Its group is killed
// through it too (PIDFD_SIGNAL_PROCESS_GROUP, Linux 6.9: the group of the
// process it names, also once that process was reaped); on an older
// kernel each process of the group through a descriptor of its own, and
// only while the program is found unreaped (killGroupThroughDescriptors),
// as another thread of the host may reap it once it has ended and its
// number, and the group's, be handed on. So the trial program waits once
// it has answered, and its group is killed while it lives.
//
// Where the kernel or a filter refuses CLONE_PIDFD (valgrind), it is
// started with posix_spawn and its descriptor opened after (pidfd_open):
// another thread may have reaped it meanwhile and its number may be
// another's. The descriptor is taken as its own only where the process it
// names holds this process's answer pipe as its descriptor 3 and is found
// unreaped after that was read; else the process is taken as gone (not
// watched): nothing is signalled or reaped, and its pipes are read until
// they end or the deadline. So is one that ended before that could be read
// (a program that ends at once), and so where the kernel gives no
// descriptor at all (pidfd_open, Linux 5.3); one started by clone on a
// kernel that gives none (before 5.2) is watched and reaped by its number,
// and never signalled.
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
    // Whether its end can be seen: not where it was taken as gone.
    bool watched() const { return m_pid > 0; }

    // Its end as it is now, without reaping it.
    ProcessEnd look() const;
    // Waits until it has ended, the deadline has passed or one of the pipes
    // has something to read (one whose descriptor is -1 is passed over); a
    // minute at most. False when the system refused the wait (errno).
    bool waitFor(std::chrono::steady_clock::time_point deadline, std::span<const pollfd> pipes);
    // Whether it has ended by the deadline, reaped or not.
    bool waitForEnd(std::chrono::steady_clock::time_point deadline);
    // Its group killed and it reaped, once it has ended.
    void reap();
    // Its group killed, it with them.
    void endGroup();
    // Its group and it killed, waited for until the deadline and reaped if
    // it has ended by then; else left to whoever reaps this process's
    // children.
    void end(std::chrono::steady_clock::time_point deadline);

private:
    bool startCloned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer);
    void startSpawned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer);

    pid_t m_pid = -1;
    int m_error = 0;
    posixio::FileDescriptor m_descriptor;  // the process descriptor, readable once it has ended
    bool m_endUsable = true;
    bool m_groupEnded = false;
    bool m_ended = false;  // reaped here, or ended as far as it can be
};

}  // namespace dtmframe::trial
