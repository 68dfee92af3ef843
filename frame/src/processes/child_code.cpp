// What a child that the frame starts runs until it runs a program. Its
// rules:
// - It shares the host's memory while the thread that started it is held
//   (clone with CLONE_VM | CLONE_VFORK), on a stack of its own, and reads
//   only what was made for it before: it makes the kernel's calls alone,
//   through syscall, none of the C library's wrappers that a sanitizer
//   intercepts; it allocates nothing and takes no lock.
// - It is built without the sanitizers (frame/CMakeLists.txt), whose
//   bookkeeping knows neither its stack nor it.
// - errno, as all of the thread's own storage it writes, is the held
//   thread's, which reads none of it after.
// - It ends by running a program or by exit_group, never by a return or
//   exit(), which would run the host's exit handlers.
#include "processes/child_code.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace dtmframe::trial::child {
namespace {

constexpr int kAnswerDescriptor = 3;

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

}  // namespace dtmframe::trial::child
