#include "processes/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "processes/child_code.h"
#include "processes/trial.h"

namespace dtmframe::trial {

namespace {

using Clock = std::chrono::steady_clock;

// How often the end of a process is looked at where no process descriptor
// tells it.
constexpr std::chrono::milliseconds kLookEvery{5};

#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x00001000
#endif

// The program's arguments and environment as execve takes them.
class ProgramText {
public:
    explicit ProgramText(const SpawnRequest& request) : m_arguments(request.arguments), m_environment(request.environment)
    {
        for (std::string& argument : m_arguments) m_argv.push_back(argument.data());
        for (std::string& variable : m_environment) m_envp.push_back(variable.data());
        m_argv.push_back(nullptr);
        m_envp.push_back(nullptr);
    }
    char* const* argv() const { return m_argv.data(); }
    char* const* envp() const { return m_envp.data(); }

private:
    std::vector<std::string> m_arguments, m_environment;
    std::vector<char*> m_argv, m_envp;
};

// A copy of the descriptor above the ones a child is given, so that placing
// one does not overwrite another; failed set to errno where it cannot be
// made.
posixio::FileDescriptor above(int descriptor, int& failed)
{
    posixio::FileDescriptor moved(descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, kAnswerDescriptor + 1));
    if (descriptor >= 0 && !moved.valid() && failed == 0) failed = errno;
    return moved;
}

// The stack a child starts on, unmapped with the object.
class ChildStack {
public:
    static constexpr std::size_t kSize = 256 * 1024;
    ChildStack() : m_base(::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0)) {}
    ~ChildStack()
    {
        if (m_base != MAP_FAILED) ::munmap(m_base, kSize);
    }
    ChildStack(const ChildStack&) = delete;
    ChildStack& operator=(const ChildStack&) = delete;

    bool valid() const { return m_base != MAP_FAILED; }
    // Its top: the stack grows down.
    void* top() const { return static_cast<char*>(m_base) + kSize; }

private:
    void* m_base;
};

// Starts function on argument in a child that shares this process's memory
// and holds this thread until it runs a program or ends (child_code.h),
// every signal blocked until it has reset them: its number and its
// descriptor (-1 where the kernel gives none), or -1 and errno. Until it
// runs a program its end sends no signal (an exit signal of 0): no other
// thread's wait but one with __WALL takes a child that could not run it,
// which stays unreaped until it is reaped here. The kernel gives a program
// it runs SIGCHLD back, and another thread's wait may take its end then.
pid_t cloneHeld(int (*function)(void*), void* argument, const ChildStack& stack, int& descriptor)
{
    sigset_t every, old;
    sigfillset(&every);
    pthread_sigmask(SIG_SETMASK, &every, &old);
    const pid_t pid = child::cloneCall(function, stack.top(), CLONE_VM | CLONE_VFORK | CLONE_PIDFD, argument, &descriptor);
    const int failed = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = failed;
    return pid;
}

// A kernel or a filter (valgrind's) that refuses CLONE_PIDFD or a child
// that shares the memory.
bool refusedClone(int error) { return error == EINVAL || error == ENOSYS || error == EPERM; }

// How waitid names the process: through its descriptor where there is one.
std::pair<idtype_t, id_t> waitTarget(const posixio::FileDescriptor& descriptor, pid_t pid)
{
    return descriptor.valid() ? std::pair(idtype_t(P_PIDFD), id_t(descriptor.get())) : std::pair(P_PID, id_t(pid));
}

// Reaps the process once it has ended, whatever signal it ends with.
void reapEnded(const posixio::FileDescriptor& descriptor, pid_t pid, int options)
{
    const auto [type, id] = waitTarget(descriptor, pid);
    siginfo_t info{};
    while (::waitid(type, id, &info, WEXITED | __WALL | options) < 0 && errno == EINTR) {
    }
}

void spawned([[maybe_unused]] pid_t pid, [[maybe_unused]] const std::string& program)
{
#ifdef DTMFRAME_SEAMS
    if (g_spawned) g_spawned(pid, program);
#endif
}

// The spawn's file actions and attributes, destroyed with the object.
class SpawnAttributes {
public:
    SpawnAttributes()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnAttributes()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

ChildProcess::ChildProcess(const SpawnRequest& request)
{
    const ProgramText text(request);
    const posixio::FileDescriptor error = above(request.error, m_error);
    const posixio::FileDescriptor answer = above(request.answer, m_error);
    if (m_error != 0) return;
    if (!g_processDescriptors || !startCloned(request, text.argv(), text.envp(), error.get(), answer.get()))
        startSpawned(request, text.argv(), text.envp(), error.get(), answer.get());
}

bool ChildProcess::startCloned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer)
{
    const ChildStack stack;
    if (!stack.valid()) {
        m_error = errno;
        return true;
    }
    child::Program program{request.program.c_str(), argv, envp, error, answer};
    int descriptor = -1;
    const pid_t pid = cloneHeld(child::startProgram, &program, stack, descriptor);
    if (pid < 0) {
        if (refusedClone(errno)) return false;
        m_error = errno;
        return true;
    }
    // A kernel before Linux 5.2 takes the flag for none and gives no
    // descriptor: it is watched and reaped by its number then, and never
    // signalled.
    m_pid = pid;
    m_descriptor.reset(descriptor);
    // It has run the program, or said why not and ended.
    if (program.failure != 0) {
        m_error = program.failure;
        reapEnded(m_descriptor, m_pid, 0);
        m_ended = true;
    }
    return true;
}

void ChildProcess::startSpawned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer)
{
    SpawnAttributes setup;
    posix_spawn_file_actions_adddup2(&setup.actions, error, STDERR_FILENO);
    if (answer >= 0) posix_spawn_file_actions_adddup2(&setup.actions, answer, kAnswerDescriptor);
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, answer >= 0 ? kAnswerDescriptor + 1 : 3);
    sigset_t every;
    sigfillset(&every);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &every);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    if (const int failed = ::posix_spawn(&pid, request.program.c_str(), &setup.actions, &setup.attributes, argv, envp)) {
        m_error = failed;
        return;
    }
    spawned(pid, request.program);
    // No descriptor can be had that is surely its own: its end is looked
    // at by its number, and it is never signalled.
    m_pid = pid;
}

ChildProcess::~ChildProcess() { end(Clock::now() + kKilledEnd); }

ProcessEnd ChildProcess::look() const
{
    if (!watched()) return {ProcessEnd::Unseen};
    const auto [type, id] = waitTarget(m_descriptor, m_pid);
    for (;;) {
        siginfo_t info{};
        if (::waitid(type, id, &info, WEXITED | WNOWAIT | WNOHANG | __WALL) == 0) {
            if (info.si_pid != m_pid) return {ProcessEnd::Running};
            return {ProcessEnd::Ended, info.si_code == CLD_EXITED, info.si_status};
        }
        if (errno != EINTR) return {ProcessEnd::Unseen};
    }
}

bool ChildProcess::waitFor(Clock::time_point deadline, std::span<const pollfd> pipes)
{
    const auto left =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()), std::chrono::milliseconds(0));
    const bool throughDescriptor = m_endUsable && m_descriptor.valid();
    pollfd ready[3] = {{-1, 0, 0}, {-1, 0, 0}, {throughDescriptor ? m_descriptor.get() : -1, POLLIN, 0}};
    std::copy_n(pipes.begin(), std::min<std::size_t>(pipes.size(), 2), ready);
    // Where no process descriptor tells its end, it is looked at every few
    // milliseconds; one not watched is waited for on its pipes alone.
    const auto wait =
        std::min<std::chrono::milliseconds>(left, throughDescriptor || !watched() ? std::chrono::minutes(1) : kLookEvery);
    const int polled = ::poll(ready, 3, int(wait.count()));
    if (polled < 0) return errno == EINTR;
    // A kernel that tells a thread group leader's end before its other
    // threads' would keep the descriptor ready while it runs.
    if (ready[2].revents != 0 && look().state == ProcessEnd::Running) m_endUsable = false;
    return true;
}

bool ChildProcess::waitForEnd(Clock::time_point deadline)
{
    while (look().state == ProcessEnd::Running) {
        if (Clock::now() >= deadline || !waitFor(deadline, {})) return false;
    }
    return true;
}

void ChildProcess::reap()
{
    if (m_ended || !watched()) return;
    reapEnded(m_descriptor, m_pid, WNOHANG);
    m_ended = true;
}

void ChildProcess::end(Clock::time_point deadline)
{
    if (m_ended || !watched()) {
        m_ended = true;
        return;
    }
    // One not held is not signalled, nor waited for: its number may be
    // another's.
    if (held()) {
        ::syscall(SYS_pidfd_send_signal, m_descriptor.get(), SIGKILL, nullptr, 0);
        waitForEnd(deadline);
    }
    if (look().state == ProcessEnd::Ended) reap();
    m_ended = true;
}

}  // namespace dtmframe::trial
