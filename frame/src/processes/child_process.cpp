#include "processes/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "processes/trial.h"
#include "processes/trial_descendants.h"

extern char** environ;

namespace dtmframe::trial {

namespace {

using Clock = std::chrono::steady_clock;

// How often the end of a process is looked at where no process descriptor
// tells it.
constexpr std::chrono::milliseconds kLookEvery{5};
// How long a process killed is waited for: one that the system holds
// longer (in an uninterruptible wait) is left to whoever reaps this
// process's children.
constexpr std::chrono::seconds kKilledEnd{5};

// The process descriptor's flag that signals its process's group (Linux
// 6.9); an older kernel refuses it (EINVAL).
#ifndef PIDFD_SIGNAL_PROCESS_GROUP
#define PIDFD_SIGNAL_PROCESS_GROUP (1U << 2)
#endif
#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x00001000
#endif

// ThreadSanitizer's runtime follows no child that shares this process's
// memory or copies it unseen (its calls in the child would be taken for
// the parent thread's): a build with it spawns its children instead.
#if defined(__SANITIZE_THREAD__)
constexpr bool kCloneChildren = false;
#else
constexpr bool kCloneChildren = true;
#endif

// clone3's arguments as the kernel reads them (its first version).
struct CloneArguments {
    std::uint64_t flags = 0;
    std::uint64_t pidfd = 0;
    std::uint64_t childTid = 0;
    std::uint64_t parentTid = 0;
    std::uint64_t exitSignal = 0;
    std::uint64_t stack = 0;
    std::uint64_t stackSize = 0;
    std::uint64_t tls = 0;
};

// What a child says on the report pipe, each in one write.
struct ChildReport {
    enum Kind : int { NotRun = 1, Ended = 2 } kind;
    int exited;  // Ended: 1 when it exited, 0 when a signal killed it
    int number;  // NotRun: the system error; Ended: its exit code or signal
};

// What the child needs, made before it is started: it allocates nothing.
struct ChildSetup {
    const char* program;
    char* const* argv;
    char* const* envp;
    int error;   // above 3
    int answer;  // above 3, or -1
    int report;  // close-on-exec
    int goOn;    // a reaped one: the reaper's end of the pipe that tells it to go on, else -1
};

// From here to the end of the namespace, what the child runs: the system's
// calls alone, as in a child of a process of many threads. It may run on a
// stack of its own, which the address sanitizer's bookkeeping of the
// thread's stack does not know: it is not instrumented.
#define DTMFRAME_CHILD_CODE __attribute__((no_sanitize("address")))

DTMFRAME_CHILD_CODE void say(int report, ChildReport what)
{
    while (::write(report, &what, sizeof what) < 0 && errno == EINTR) {
    }
}

// Closes every descriptor from first to last.
DTMFRAME_CHILD_CODE void closeRange(unsigned first, unsigned last)
{
    if (first > last) return;
    if (::syscall(SYS_close_range, first, last, 0) == 0) return;
    rlimit open{};
    const unsigned top = ::getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY ? unsigned(open.rlim_cur) : 65536;
    for (unsigned fd = first; fd <= last && fd < top; ++fd) ::close(int(fd));
}

// Default dispositions and no blocked signal, through the kernel's calls.
DTMFRAME_CHILD_CODE void resetSignals()
{
    struct KernelAction {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        std::uint64_t mask;
    };
    const KernelAction byDefault{SIG_DFL, 0, nullptr, 0};
    for (int signal = 1; signal < 65; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP) ::syscall(SYS_rt_sigaction, signal, &byDefault, nullptr, sizeof(std::uint64_t));
    const std::uint64_t none = 0;
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sizeof none);
}

// /dev/null as descriptor target.
DTMFRAME_CHILD_CODE bool nullAs(int target, int mode)
{
    const int opened = ::open("/dev/null", mode);
    if (opened < 0) return false;
    if (opened == target) return true;
    const bool placed = ::dup2(opened, target) == target;
    ::close(opened);
    return placed;
}

// Runs the program with its descriptors in place, or says why not and ends.
[[noreturn]] DTMFRAME_CHILD_CODE void runProgram(const ChildSetup& setup)
{
    const bool placed = ::dup2(setup.error, STDERR_FILENO) == STDERR_FILENO &&
                        (setup.answer < 0 || ::dup2(setup.answer, kAnswerDescriptor) == kAnswerDescriptor) &&
                        nullAs(STDIN_FILENO, O_RDONLY) && nullAs(STDOUT_FILENO, O_WRONLY);
    if (placed) {
        // Every other descriptor but the report's, which closes as the
        // program runs.
        const unsigned first = setup.answer < 0 ? 3 : kAnswerDescriptor + 1;
        const unsigned report = unsigned(setup.report);
        if (report >= first) {
            closeRange(first, report - 1);
            closeRange(report + 1, ~0U);
        } else {
            closeRange(first, ~0U);
        }
        ::execve(setup.program, setup.argv, setup.envp);
    }
    say(setup.report, {ChildReport::NotRun, 0, errno});
    ::_exit(127);
}

// The reaper: runs the program in its group, waits for its end or for the
// host to close the pipe that tells it to go on, then ends everything left
// below it and says how the program ended.
[[noreturn]] DTMFRAME_CHILD_CODE void runReaper(const ChildSetup& setup)
{
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        say(setup.report, {ChildReport::NotRun, 0, errno});
        ::_exit(127);
    }
    // The program is this one's own child, which no other process reaps:
    // its number stays its own, and its descriptor names it.
    const pid_t pid = ::vfork();
    if (pid == 0) runProgram(setup);
    if (pid < 0) {
        say(setup.report, {ChildReport::NotRun, 0, errno});
        ::_exit(127);
    }
    const int program = int(::syscall(SYS_pidfd_open, pid, 0));
    // It holds nothing of the host's but its two pipes.
    int kept[] = {program, setup.goOn, setup.report};
    std::sort(std::begin(kept), std::end(kept));
    unsigned next = 0;
    for (const int descriptor : kept)
        if (descriptor >= 0) {
            if (unsigned(descriptor) > next) closeRange(next, unsigned(descriptor) - 1);
            next = unsigned(descriptor) + 1;
        }
    closeRange(next, ~0U);
    // Without a descriptor (Linux 5.2), its end is looked at every few
    // milliseconds.
    pollfd waits[] = {{program, POLLIN, 0}, {setup.goOn, POLLIN, 0}};
    siginfo_t info{};
    bool reaped = false;
    while (!reaped) {
        waits[0].revents = waits[1].revents = 0;
        const int polled = ::poll(waits, 2, program < 0 ? int(kLookEvery.count()) : -1);
        if ((polled < 0 && errno != EINTR) || waits[1].revents != 0) break;
        info = {};
        const bool ended = program >= 0 ? waits[0].revents != 0
                                        : ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
        // Reaped through its descriptor where it has one.
        const auto [type, id] = program >= 0 ? std::pair(idtype_t(P_PIDFD), id_t(program)) : std::pair(P_PID, id_t(pid));
        if (ended && ::waitid(type, id, &info, WEXITED) == 0) {
            say(setup.report, {ChildReport::Ended, info.si_code == CLD_EXITED ? 1 : 0, info.si_status});
            reaped = true;
        }
    }
    // Its own child until reaped: the number is its own.
    if (!reaped) ::kill(pid, SIGKILL);
    const int left = endDescendants();
    ::_exit(left == 0 ? 0 : 1);
}

DTMFRAME_CHILD_CODE int runChild(void* argument)
{
    const ChildSetup& setup = *static_cast<const ChildSetup*>(argument);
    ::setpgid(0, 0);
    resetSignals();
    if (setup.goOn >= 0) runReaper(setup);
    runProgram(setup);
}
#undef DTMFRAME_CHILD_CODE

// The stack the child starts on, unmapped with the object.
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

void killed([[maybe_unused]] bool throughDescriptor, [[maybe_unused]] bool group)
{
#ifdef DTMFRAME_SEAMS
    if (g_killed) g_killed(throughDescriptor, group);
#endif
}

}  // namespace

ChildProcess::ChildProcess(const SpawnRequest& request)
{
    std::vector<std::string> arguments = request.arguments;
    std::vector<std::string> environment = request.environment;
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    for (std::string& variable : environment) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // Its descriptors above the ones it is given, so that placing one does
    // not overwrite another.
    const auto above = [this](int descriptor) {
        posixio::FileDescriptor moved(descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, kAnswerDescriptor + 1));
        if (descriptor >= 0 && !moved.valid() && m_error == 0) m_error = errno;
        return moved;
    };
    const posixio::FileDescriptor error = above(request.error);
    const posixio::FileDescriptor answer = above(request.answer);
    if (m_error != 0) return;
    if (!kCloneChildren || !g_processDescriptors || !startCloned(request, argv.data(), envp.data(), error.get(), answer.get()))
        startSpawned(request, argv.data(), envp.data(), error.get(), answer.get());
}

bool ChildProcess::startCloned(const SpawnRequest& request, char* const* argv, char* const* envp, int error, int answer)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        m_error = errno;
        return true;
    }
    m_report.reset(report[0]);
    posixio::FileDescriptor reportWriting(report[1]);
    posixio::FileDescriptor goOnReading;
    if (request.reaped) {
        int goOn[2];
        if (::pipe2(goOn, O_CLOEXEC) != 0) {
            m_error = errno;
            return true;
        }
        goOnReading.reset(goOn[0]);
        m_goOn.reset(goOn[1]);
    }
    const ChildSetup setup{request.program.c_str(), argv, envp, error, answer, reportWriting.get(), goOnReading.get()};
    const ChildStack stack;
    if (!stack.valid()) {
        m_error = errno;
        return true;
    }
    int descriptor = -1;
    // A child that runs the program itself shares this process's memory
    // and holds this thread until it runs it (or fails to), as posix_spawn
    // does, so that a failure is told here. A reaper, which runs on, has
    // a copy of it.
    // Every signal blocked until the child has reset its dispositions: no
    // handler of the host runs in it.
    sigset_t every, old;
    sigfillset(&every);
    pthread_sigmask(SIG_SETMASK, &every, &old);
    pid_t pid = -1;
    if (request.reaped) {
        // The reaper goes on where this thread is, on a copy of its stack.
        CloneArguments arguments;
        arguments.flags = CLONE_PIDFD;
        arguments.pidfd = std::uint64_t(reinterpret_cast<std::uintptr_t>(&descriptor));
        arguments.exitSignal = SIGCHLD;
        pid = pid_t(::syscall(SYS_clone3, &arguments, sizeof arguments));
        if (pid == 0) runChild(const_cast<ChildSetup*>(&setup));
    } else {
        pid = ::clone(runChild, stack.top(), CLONE_PIDFD | CLONE_VM | CLONE_VFORK | SIGCHLD, const_cast<ChildSetup*>(&setup),
                      &descriptor);
    }
    const int failed = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) {
        m_report.reset();
        m_goOn.reset();
        // A kernel or a filter (valgrind's) that refuses CLONE_PIDFD.
        if (failed == EINVAL || failed == ENOSYS || failed == EPERM) return false;
        m_error = failed;
        return true;
    }
    // A kernel before Linux 5.2 takes the flag for none and gives no
    // descriptor: all goes by number then.
    m_pid = pid;
    m_descriptor.reset(descriptor);
    m_reaping = request.reaped;
    reportWriting.reset();
    ::fcntl(m_report.get(), F_SETFL, O_NONBLOCK);
    if (!m_reaping) {
        // It has run the program, or said why not and ended.
        ChildReport said{};
        if (::read(m_report.get(), &said, sizeof said) == ssize_t(sizeof said) && said.kind == ChildReport::NotRun) {
            m_error = said.number;
            siginfo_t info{};
            while (::waitid(idtype_t(P_PIDFD), id_t(m_descriptor.get()), &info, WEXITED) < 0 && errno == EINTR) {
            }
            m_reaped = true;
        }
        m_report.reset();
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
    m_pid = pid;
    // None where the kernel has none; none for a process reaped already
    // (SIGCHLD ignored, another thread's waitpid(-1)), which is gone then.
    if (!g_processDescriptors) return;
    const int descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
    m_gone = descriptor < 0 && errno == ESRCH;
    m_descriptor.reset(descriptor);
}

ChildProcess::~ChildProcess() { end(Clock::now() + kKilledEnd); }

ProcessEnd ChildProcess::look() const
{
    if (m_gone) return {ProcessEnd::Unseen};
    const auto [type, id] = m_descriptor.valid() ? std::pair(idtype_t(P_PIDFD), id_t(m_descriptor.get()))
                                                 : std::pair(P_PID, id_t(m_pid));
    for (;;) {
        siginfo_t info{};
        if (::waitid(type, id, &info, WEXITED | WNOWAIT | WNOHANG) == 0) {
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
    pollfd ready[3] = {{-1, 0, 0}, {-1, 0, 0}, {m_endUsable ? m_descriptor.get() : -1, POLLIN, 0}};
    std::copy_n(pipes.begin(), std::min<std::size_t>(pipes.size(), 2), ready);
    // Without a process descriptor its end is looked at every few
    // milliseconds.
    const auto wait = std::min<std::chrono::milliseconds>(left, ready[2].fd >= 0 ? std::chrono::minutes(1) : kLookEvery);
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
    killGroup();
    siginfo_t info{};
    const auto [type, id] = m_descriptor.valid() ? std::pair(idtype_t(P_PIDFD), id_t(m_descriptor.get()))
                                                 : std::pair(P_PID, id_t(m_pid));
    while (::waitid(type, id, &info, WEXITED | WNOHANG) < 0 && errno == EINTR) {
    }
    m_reaped = true;
}

void ChildProcess::end(Clock::time_point deadline)
{
    if (m_reaped || m_pid < 0) return;
    // A reaper told to end first ends what the program left, which a kill
    // of its group would hand on to the host's own reaper.
    if (m_goOn.valid()) {
        m_goOn.reset();
        waitForEnd(deadline);
    }
    // Through its descriptor it alone is signalled, whoever reaped it; by
    // its number, only while it is still this one's child: one reaped
    // elsewhere may have handed its number on. Its group's number is not
    // handed on while a process of the group lives.
    if (m_gone) {
        killGroup();
        return;
    }
    if (!m_descriptor.valid() && look().state == ProcessEnd::Unseen) return;
    killGroup();
    kill();
    if (waitForEnd(deadline) && look().state == ProcessEnd::Ended) reap();
}

void ChildProcess::stop() { m_goOn.reset(); }

std::optional<ProcessEnd> ChildProcess::reportedEnd()
{
    std::optional<ProcessEnd> reported;
    ChildReport said{};
    while (m_report.valid() && ::read(m_report.get(), &said, sizeof said) == ssize_t(sizeof said)) {
        if (said.kind == ChildReport::NotRun) m_error = said.number;
        if (said.kind == ChildReport::Ended) reported = ProcessEnd{ProcessEnd::Ended, said.exited != 0, said.number};
    }
    return reported;
}

void ChildProcess::kill() const
{
    killed(m_descriptor.valid(), false);
    if (m_descriptor.valid()) ::syscall(SYS_pidfd_send_signal, m_descriptor.get(), SIGKILL, nullptr, 0);
    else ::kill(m_pid, SIGKILL);
}

void ChildProcess::killGroup() const
{
    if (m_descriptor.valid() || m_gone) {
        killed(true, true);
        if (m_descriptor.valid() && g_groupsThroughDescriptor &&
            (::syscall(SYS_pidfd_send_signal, m_descriptor.get(), SIGKILL, nullptr, PIDFD_SIGNAL_PROCESS_GROUP) == 0 ||
             errno != EINVAL))
            return;
        // A kernel that kills no group through a descriptor, or a program
        // reaped before its descriptor was opened: each process of the
        // group through a descriptor of its own.
        if (killGroupThroughDescriptors(m_pid)) return;
        // Without /proc, by the group's number: that of a program reaped
        // before its descriptor was opened, which no other process is
        // given while one of the group lives, else only while it is this
        // one's own.
        if (!m_gone && look().state == ProcessEnd::Unseen) return;
    }
    killed(false, true);
    ::kill(-m_pid, SIGKILL);
}

}  // namespace dtmframe::trial
