// What a child that the frame starts runs until it runs a program (the
// reaper until it ends). Its rules, for everything here and for what it
// calls in trial_descendants.cpp:
// - It shares the host's memory while the thread that started it is held
//   (clone with CLONE_VM | CLONE_VFORK), on a stack of its own, and reads
//   only what was made for it before: it makes the kernel's calls alone,
//   through syscall (clone too, to start the reaper's program), none of
//   the C library's wrappers that a sanitizer intercepts; it allocates
//   nothing and takes no lock.
// - It is built without the sanitizers (frame/CMakeLists.txt), whose
//   bookkeeping knows neither its stack nor it.
// - errno, as all of the thread's own storage it writes, is the held
//   thread's, which reads none of it after.
// - It ends by running a program or by exit_group, never by a return or
//   exit(), which would run the host's exit handlers.
#include "processes/child_code.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "processes/trial_descendants.h"

#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x00001000
#endif

namespace dtmframe::trial::child {
namespace {

constexpr int kAnswerDescriptor = 3;
// How often the program's end is looked at where the kernel gives no
// process descriptor.
constexpr std::int64_t kLookEvery = 5'000'000;

template <typename... Arguments>
long sys(long number, Arguments... arguments)
{
    return ::syscall(number, arguments...);
}

[[noreturn]] void end(int code)
{
    for (;;) sys(SYS_exit_group, code);
}

// Closes every descriptor from first to last.
void closeRange(unsigned first, unsigned last)
{
    if (first > last || sys(SYS_close_range, first, last, 0) == 0) return;
    rlimit open{};
    const unsigned top = sys(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &open) == 0 && open.rlim_cur != RLIM_INFINITY
                             ? unsigned(open.rlim_cur)
                             : 65536;
    for (unsigned fd = first; fd <= last && fd < top; ++fd) sys(SYS_close, fd);
}

// Closes every descriptor but those kept (ascending, -1 for none).
template <std::size_t N>
void closeAllBut(const int (&kept)[N])
{
    unsigned next = 0;
    for (const int descriptor : kept)
        if (descriptor >= 0) {
            if (unsigned(descriptor) > next) closeRange(next, unsigned(descriptor) - 1);
            next = unsigned(descriptor) + 1;
        }
    closeRange(next, ~0U);
}

void setMask(int how, std::uint64_t signals) { sys(SYS_rt_sigprocmask, how, &signals, nullptr, sizeof signals); }

// Default dispositions and no blocked signal.
void resetSignals()
{
    struct KernelAction {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        std::uint64_t mask;
    };
    const KernelAction byDefault{SIG_DFL, 0, nullptr, 0};
    for (int signal = 1; signal < 65; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP) sys(SYS_rt_sigaction, signal, &byDefault, nullptr, sizeof(std::uint64_t));
    setMask(SIG_SETMASK, 0);
}

// /dev/null as descriptor target.
bool nullAs(int target, int mode)
{
    const int opened = int(sys(SYS_openat, AT_FDCWD, "/dev/null", mode));
    if (opened < 0) return false;
    if (opened == target) return true;
    const bool placed = sys(SYS_dup3, opened, target, 0) == target;
    sys(SYS_close, opened);
    return placed;
}

// Runs the program with its descriptors in place and no signal blocked, or
// says why not and ends.
[[noreturn]] void runProgram(Program& program)
{
    setMask(SIG_SETMASK, 0);
    const bool placed = sys(SYS_dup3, program.error, STDERR_FILENO, 0) == STDERR_FILENO &&
                        (program.answer < 0 || sys(SYS_dup3, program.answer, kAnswerDescriptor, 0) == kAnswerDescriptor) &&
                        nullAs(STDIN_FILENO, O_RDONLY) && nullAs(STDOUT_FILENO, O_WRONLY);
    if (placed) {
        closeRange(program.answer < 0 ? 3 : kAnswerDescriptor + 1, ~0U);
        sys(SYS_execve, program.path, program.argv, program.envp);
    }
    program.failure = errno;
    end(127);
}

int runInReapersGroup(void* program) { runProgram(*static_cast<Program*>(program)); }

// Reads what the pipe holds now into the reaper's output; the descriptor
// set to -1 at the pipe's end.
void readNow(Reaper& reaper, int& pipe)
{
    while (pipe >= 0 && reaper.said < reaper.room) {
        const long got = sys(SYS_read, pipe, reaper.output + reaper.said, reaper.room - reaper.said);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) pipe = -1;
        if (got <= 0) return;
        reaper.said += std::size_t(got);
    }
}

}  // namespace

std::int64_t monotonicNow()
{
    timespec now{};
    sys(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int startProgram(void* program)
{
    sys(SYS_setpgid, 0, 0);
    resetSignals();
    runProgram(*static_cast<Program*>(program));
}

int startReaper(void* argument)
{
    Reaper& reaper = *static_cast<Reaper*>(argument);
    reaper.shared = true;
    sys(SYS_setpgid, 0, 0);
    resetSignals();
    // SIGCHLD blocked, to wait for a child's end within the bound.
    setMask(SIG_BLOCK, std::uint64_t(1) << (SIGCHLD - 1));
    if (sys(SYS_prctl, PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
        reaper.program.failure = errno;
        end(127);
    }
    // It holds nothing of the host's but the pipe.
    int reading = reaper.reading;
    const int writing = reaper.program.error;
    if (reading < writing) closeAllBut({reading, writing});
    else closeAllBut({writing, reading});

    // The program is its own child, which no other process reaps: its
    // number is its own until it reaps it.
    int descriptor = -1;
    const pid_t pid = cloneCall(runInReapersGroup, reaper.stack + reaper.stackSize, CLONE_VM | CLONE_VFORK | CLONE_PIDFD | SIGCHLD,
                              &reaper.program, &descriptor);
    if (pid < 0) reaper.program.failure = errno;
    sys(SYS_close, writing);
    if (pid < 0) end(127);

    // Its end, looked at every few milliseconds where the kernel gives no
    // descriptor; what it says is read meanwhile, and what the pipe holds
    // once it has ended, not waiting for the pipe's end, which what it
    // started may hold.
    pollfd waits[] = {{descriptor, POLLIN, 0}, {reading, POLLIN, 0}};
    while (reaper.program.failure == 0 && reaper.said < reaper.room) {
        siginfo_t info{};
        if (sys(SYS_waitid, P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT | __WALL, nullptr) == 0 && info.si_pid == pid) {
            reaper.ended = true;
            reaper.exited = info.si_code == CLD_EXITED;
            reaper.number = info.si_status;
            readNow(reaper, reading);
            break;
        }
        const std::int64_t left = reaper.stopAt - monotonicNow();
        if (left <= 0) break;
        const std::int64_t wait = descriptor < 0 && left > kLookEvery ? kLookEvery : left;
        const timespec time{time_t(wait / 1'000'000'000), long(wait % 1'000'000'000)};
        waits[1].fd = reading;
        if (sys(SYS_ppoll, waits, 2, &time, nullptr, 0) > 0 && waits[1].revents != 0) readNow(reaper, reading);
    }
    // Ended through its descriptor, else by its number, which is its own:
    // it is this one's child until this one reaps it.
    if (!reaper.ended) descriptor >= 0 ? sys(SYS_pidfd_send_signal, descriptor, SIGKILL, nullptr, 0) : sys(SYS_kill, pid, SIGKILL);
    reaper.left = endDescendants(reaper.endBy);
    end(0);
}

}  // namespace dtmframe::trial::child
