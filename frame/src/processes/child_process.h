// A process that the frame starts and ends: the trial program, and the
// loader asked where it looks for libraries. One handle spawns it, watches
// it, signals it and reaps it, through the process descriptor that its
// start gives (clone with CLONE_PIDFD), which names that process alone
// whoever reaps it and whatever number the system hands on.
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
    enum State { Running, Ended, Unseen } state = Running;  // Unseen: reaped elsewhere (SIGCHLD ignored, waitpid(-1))
    bool exited = false;                                     // else killed by signal
    int number = 0;                                          // exit code or signal
};

// What to start: the program by its path, with its arguments (the first its
// name) and its environment; its standard input and output /dev/null, its
// standard error error, its descriptor 3 answer where that is not -1, and
// no other descriptor of this process. reaped: a reaper of the frame's own
// runs it (below).
struct SpawnRequest {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int error = -1;
    int answer = -1;
    bool reaped = false;
};

// A process started in a process group of its own, with the signal
// dispositions a program starts with and no signal blocked, whatever the
// host set; its group is killed and it is reaped on every way out. Its end
// is looked at without reaping it, so that its number and group stay its
// own until they are killed.
//
// It is started with clone and CLONE_PIDFD, which gives its process
// descriptor for the process made, before any other thread can reap it;
// the child shares this process's memory and holds the starting thread
// until it has run the program, as posix_spawn's does, and only sets itself
// up with the system's calls (a failure to run the program comes back on a
// pipe that closes as the program runs). It is waited for, looked at,
// signalled and reaped through that descriptor, never by its number; its
// group is killed through it too (the group of the process it names, while
// any process of that group lives, also once it has been reaped). Where
// the kernel takes no CLONE_PIDFD (before Linux 5.2 it gives none; valgrind
// refuses it), it is started with posix_spawn and its descriptor opened
// after (pidfd_open): a host thread may reap it before, and its group is
// then killed by the group's number, which the system does not hand on
// while any process of the group lives. Where the kernel has no process
// descriptor at all, all goes by number, as long as it is this process's
// child.
//
// A reaped one: the process started is a reaper of the frame's own, a child
// subreaper, which starts the program in its group and waits for its end,
// or for stop(); then it kills the program and everything it started that
// is left (one in a session of its own too: each process whose parent ends
// is handed to the reaper), reaps them all, says on a pipe how the program
// ended and ends; it runs on a copy of this process's memory. Where the
// kernel takes no CLONE_PIDFD the program is started directly.
class ChildProcess {
public:
    explicit ChildProcess(const SpawnRequest& request);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 once started, else the system error (nothing runs then).
    int error() const { return m_error; }
    // Whether a reaper of the frame's own runs the program.
    bool reaping() const { return m_reaping; }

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
    // Its group and it killed, waited for until the deadline and reaped if
    // it has ended by then.
    void end(std::chrono::steady_clock::time_point deadline);

    // A reaped one: tells the reaper to end the program and what it left.
    void stop();
    // A reaped one that has ended: how its program ended, as its reaper
    // said; nullopt where it said nothing (it was killed, say). A program
    // that could not be run sets error().
    std::optional<ProcessEnd> reportedEnd();

private:
    bool startCloned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer);
    void startSpawned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer);
    void kill() const;
    void killGroup() const;

    pid_t m_pid = -1;
    int m_error = 0;
    posixio::FileDescriptor m_descriptor;  // the process descriptor, readable once it has ended
    posixio::FileDescriptor m_report;      // what the child says: a failure to run the program, its end
    posixio::FileDescriptor m_goOn;        // a reaped one: closed, the reaper ends it all
    bool m_reaping = false;
    bool m_gone = false;  // reaped before its descriptor was opened
    bool m_endUsable = true;
    bool m_reaped = false;
};

}  // namespace dtmframe::trial
