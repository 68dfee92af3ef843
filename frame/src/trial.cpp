#include "trial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "load_steps.h"
#include "trial_program.h"
#include "posix/file_descriptor.h"

extern char** environ;

namespace dtmframe::trial {

namespace {

using Clock = std::chrono::steady_clock;

// How long after its time limit the trial program's verdict is waited for.
constexpr std::chrono::seconds kVerdictGrace{30};
// The longest answer the trial program gives.
constexpr std::size_t kLongestAnswer = 64;

std::string shownLimit(std::chrono::milliseconds limit)
{
    if (limit.count() > 0 && limit.count() % 60'000 == 0) return std::to_string(limit.count() / 60'000) + " min";
    return limit.count() % 1000 == 0 ? std::to_string(limit.count() / 1000) + " s" : std::to_string(limit.count()) + " ms";
}

// A time in seconds to a tenth, rounded down: "27.9 s".
std::string shownTenths(std::chrono::milliseconds time)
{
    const auto tenths = time.count() / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// The CPU time the module's trial may use, within the hard limit that the
// trial program inherits from this process.
std::chrono::seconds cpuLimitOf(const TrialSettings& settings)
{
    return std::chrono::seconds(workerCpuLimits(settings.cpuLimit).rlim_cur);
}

// How the trial program ended, as far as this process can see it.
struct End {
    enum { Running, Ended, Unseen } state = Running;  // Unseen: reaped elsewhere (SIGCHLD ignored, waitpid(-1))
    bool exited = false;                               // else killed by signal
    int number = 0;                                    // exit code or signal
};

// How often the end of a trial program is looked at where no process
// descriptor tells it.
constexpr std::chrono::milliseconds kLookEvery{5};
// How long a trial program killed is waited for: one that the system holds
// longer (in an uninterruptible wait) is left to whoever reaps this
// process's children.
constexpr std::chrono::seconds kKilledEnd{5};

// The process descriptor's flag that signals its process's group (Linux
// 6.9); an older kernel refuses it (EINVAL).
#ifndef PIDFD_SIGNAL_PROCESS_GROUP
#define PIDFD_SIGNAL_PROCESS_GROUP (1U << 2)
#endif

// The trial program, in a process group of its own: its group killed and
// it reaped on every way out. Its end is looked at without reaping it, so
// that its number and group stay its own until they are killed. It is
// waited for, looked at, signalled and reaped through a process descriptor,
// which names it alone even once another thread of the host has reaped it
// (waitpid(-1)) and its number is another process's, and which tells its
// end whatever else holds its pipes (a child that another thread forks
// meanwhile). Its group is killed through the descriptor too (the group of
// the process it names, while any process of that group lives), or, where
// the kernel cannot, by the group's number while the program is known not
// reaped, which keeps the number its own. Where there is no descriptor
// (the kernel has none), all goes by number, as long as it is this
// process's child.
class TrialProcess {
public:
    explicit TrialProcess(pid_t pid) : m_pid(pid)
    {
        // None where the kernel has none; none for a process reaped already
        // (SIGCHLD ignored), which is gone then.
        if (!g_processDescriptors) return;
        const int descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
        m_gone = descriptor < 0 && errno == ESRCH;
        m_descriptor.reset(descriptor);
    }
    ~TrialProcess()
    {
        if (m_reaped || m_gone) return;
        // Through its descriptor it alone is signalled, whoever reaped it;
        // by its number, only while it is still this one's child: one
        // reaped elsewhere may have handed its number on.
        if (!m_descriptor.valid() && look().state == End::Unseen) return;
        killGroup();
        kill();
        if (waitForEnd(Clock::now() + kKilledEnd) && look().state == End::Ended) reap();
    }
    TrialProcess(const TrialProcess&) = delete;
    TrialProcess& operator=(const TrialProcess&) = delete;

    // Its end as it is now, without reaping it.
    End look() const
    {
        if (m_gone) return {End::Unseen};
        for (;;) {
            siginfo_t info{};
            const auto [type, id] = waitedFor();
            if (::waitid(type, id, &info, WEXITED | WNOWAIT | WNOHANG) == 0) {
                if (info.si_pid != m_pid) return {End::Running};
                return {End::Ended, info.si_code == CLD_EXITED, info.si_status};
            }
            if (errno != EINTR) return {End::Unseen};
        }
    }

    // Waits until it has ended, the deadline has passed or one of the pipes
    // has something to read (one whose descriptor is -1 is passed over); a
    // minute at most. False when the system refused the wait (errno).
    bool waitFor(Clock::time_point deadline, std::span<const pollfd, 2> pipes)
    {
        const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()),
                                   std::chrono::milliseconds(0));
        pollfd ready[] = {pipes[0], pipes[1], {m_endUsable ? m_descriptor.get() : -1, POLLIN, 0}};
        // Without a process descriptor its end is looked at every few
        // milliseconds.
        const auto wait = std::min<std::chrono::milliseconds>(left, ready[2].fd >= 0 ? std::chrono::minutes(1) : kLookEvery);
        const int polled = ::poll(ready, 3, int(wait.count()));
        if (polled < 0) return errno == EINTR;
        // A kernel that tells a thread group leader's end before its other
        // threads' would keep the descriptor ready while it runs.
        if (ready[2].revents != 0 && look().state == End::Running) m_endUsable = false;
        return true;
    }

    // Its group killed and it reaped, once it has ended.
    void reap()
    {
        killGroup();
        siginfo_t info{};
        const auto [type, id] = waitedFor();
        while (::waitid(type, id, &info, WEXITED | WNOHANG) < 0 && errno == EINTR) {
        }
        m_reaped = true;
    }

private:
    // SIGKILL to it: through its descriptor, else by its number.
    void kill() const
    {
        killed(m_descriptor.valid(), false);
        if (m_descriptor.valid()) ::syscall(SYS_pidfd_send_signal, m_descriptor.get(), SIGKILL, nullptr, 0);
        else ::kill(m_pid, SIGKILL);
    }
    // SIGKILL to its group.
    void killGroup() const
    {
        if (m_descriptor.valid()) {
            killed(true, true);
            if (::syscall(SYS_pidfd_send_signal, m_descriptor.get(), SIGKILL, nullptr, PIDFD_SIGNAL_PROCESS_GROUP) == 0 ||
                errno != EINVAL)
                return;
            // A kernel that kills no group through a descriptor: by the
            // group's number, its own while it has not been reaped.
            if (look().state == End::Unseen) return;
        }
        killed(false, true);
        ::kill(-m_pid, SIGKILL);
    }
    // What waitid waits for: its descriptor, else its number.
    std::pair<idtype_t, id_t> waitedFor() const
    {
        return m_descriptor.valid() ? std::pair(P_PIDFD, id_t(m_descriptor.get())) : std::pair(P_PID, id_t(m_pid));
    }
    static void killed([[maybe_unused]] bool throughDescriptor, [[maybe_unused]] bool group)
    {
#ifdef DTMFRAME_SEAMS
        if (g_killed) g_killed(throughDescriptor, group);
#endif
    }

    // Whether it has ended by the deadline, reaped or not.
    bool waitForEnd(Clock::time_point deadline)
    {
        const pollfd none[] = {{-1, 0, 0}, {-1, 0, 0}};
        while (look().state == End::Running) {
            if (Clock::now() >= deadline || !waitFor(deadline, none)) return false;
        }
        return true;
    }

    pid_t m_pid;
    posixio::FileDescriptor m_descriptor;  // the process descriptor, readable once it has ended
    bool m_gone = false;                   // reaped before its descriptor was opened
    bool m_endUsable = true;
    bool m_reaped = false;
};

class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// A pipe's reading end here, which never blocks, and its writing end for
// the trial program, above its descriptor there, so that the descriptors
// set up before do not overwrite it. Empty on success, else why not.
std::string makePipe(posixio::FileDescriptor& reading, posixio::FileDescriptor& writing, int above)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return posixio::systemCause(errno);
    reading.reset(ends[0]);
    if (::fcntl(reading.get(), F_SETFL, O_NONBLOCK) != 0) {
        const int failed = errno;
        ::close(ends[1]);
        return posixio::systemCause(failed);
    }
    writing.reset(::fcntl(ends[1], F_DUPFD_CLOEXEC, above + 1));
    const int duplicated = errno;
    ::close(ends[1]);
    return writing.get() < 0 ? posixio::systemCause(duplicated) : std::string();
}

// The last line of what a program wrote on its standard error, at most
// kKept bytes of it.
class LastLine {
public:
    void add(std::string_view text)
    {
        for (const char c : text) {
            if (c == '\n') {
                m_ended = true;
            } else {
                if (m_ended) m_line.clear();
                m_ended = false;
                if (m_line.size() < kKept) m_line += c;
            }
        }
    }
    const std::string& line() const { return m_line; }

private:
    static constexpr std::size_t kKept = 300;
    std::string m_line;
    bool m_ended = false;
};

// What a pipe holds now, at most room bytes; its descriptor in pipe set to
// -1 at its end (every writing end closed) or on an error.
std::string readNow(pollfd& pipe, std::size_t room)
{
    std::string got;
    char buffer[256];
    while (pipe.fd >= 0 && got.size() < room) {
        const ssize_t read = ::read(pipe.fd, buffer, std::min(sizeof buffer, room - got.size()));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0 && errno == EAGAIN) break;
        if (read <= 0) pipe.fd = -1;
        else got.append(buffer, std::size_t(read));
    }
    return got;
}

std::string endedBadly(const End& end, bool started, const std::string& program, const std::string& said)
{
    const std::string who = started ? "damaged module: trying it in a separate process"
                                    : "cannot try it: the trial program " + program;
    const std::string when = started ? " before it was done" : " before it started";
    const std::string why = said.empty() || started ? "" : ": " + said;
    if (end.state == End::Unseen) return who + " ended" + when + why;
    if (!end.exited)
        return who + " ended by signal " + std::to_string(end.number) + " (" + strsignal(end.number) + ")" + why;
    return who + " ended with exit code " + std::to_string(end.number) + when + why;
}

// Why the trial's verdict refuses the module, or empty when it passed.
std::string refusal(const Verdict& verdict, const TrialSettings& settings)
{
    const std::string damaged = "damaged module: trying it in a separate process ";
    switch (verdict.kind) {
    case Verdict::Passed: return {};
    case Verdict::Exited:
        return damaged + "ended with exit code " + std::to_string(verdict.number) + (verdict.done ? "" : " before it was done");
    case Verdict::Signalled:
        return damaged + "ended by signal " + std::to_string(verdict.number) + " (" + strsignal(verdict.number) + ")";
    case Verdict::OverCpu:
        return "trying it in a separate process used more than " + shownLimit(cpuLimitOf(settings)) + " of CPU time";
    case Verdict::Killed:
        return "trying it in a separate process was killed (signal " + std::to_string(SIGKILL) + ") after it used " +
               shownTenths(verdict.cpuUsed) + " of its " + shownLimit(cpuLimitOf(settings)) + " of CPU time";
    case Verdict::Blocked: return "trying it in a separate process did not end within " + shownLimit(settings.timeLimit);
    case Verdict::Failed: break;
    }
    return "cannot try it in a separate process: " + posixio::systemCause(verdict.number);
}

// Starts the trial program on the module and reads its answer: empty when
// its verdict is that the module passed and it ended well, else why not.
std::string runTrial(const std::string& program, const std::string& module, const TrialSettings& settings)
{
    const std::string cannot = "cannot try it in a separate process: ";
    posixio::FileDescriptor answer, answerWriting, errors, errorsWriting;
    if (std::string failed = makePipe(answer, answerWriting, kAnswerDescriptor); !failed.empty()) return cannot + failed;
    if (std::string failed = makePipe(errors, errorsWriting, kAnswerDescriptor); !failed.empty()) return cannot + failed;

    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, answerWriting.get(), kAnswerDescriptor);
    posix_spawn_file_actions_adddup2(&setup.actions, errorsWriting.get(), STDERR_FILENO);
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, kAnswerDescriptor + 1);
    // Default dispositions and no blocked signal, whatever the host set; a
    // process group of its own, so that whatever it starts goes with it.
    sigset_t every;
    sigfillset(&every);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &every);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string parent = std::to_string(::getpid());
    std::string cpu = std::to_string(cpuLimitOf(settings).count());
    std::string time = std::to_string(settings.timeLimit.count());
    std::string programArgument = program;
    std::string moduleArgument = module;
    char* argv[] = {programArgument.data(), moduleArgument.data(), parent.data(), cpu.data(), time.data(), nullptr};
    pid_t pid = 0;
    if (const int failed = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv, environ))
        return cannot + program + ": " + posixio::systemCause(failed);
    TrialProcess trial(pid);
    load_steps::between(load_steps::Step::Started, module);
    answerWriting.reset();
    errorsWriting.reset();

    // The trial program ends the trial at its time limit; this one waits a
    // little longer for its verdict, then ends it.
    const Clock::time_point deadline =
        deadlineAfter(std::min(settings.timeLimit, std::chrono::milliseconds::max() - kVerdictGrace) + kVerdictGrace);
    std::string said;
    LastLine errorLine;
    const auto startedNow = [&] { return said.rfind(kStarted, 0) == 0; };
    // Its answer, no further than its longest, and its standard error are
    // read while it runs, and what they hold once it has ended: their ends
    // are not waited for, as a child that another thread of this process
    // forks meanwhile holds their writing ends as well.
    pollfd pipes[] = {{answer.get(), POLLIN, 0}, {errors.get(), POLLIN, 0}};
    const auto readPipes = [&] {
        said += readNow(pipes[0], kLongestAnswer + 1 - said.size());
        errorLine.add(readNow(pipes[1], 4096));
    };
    End end = trial.look();
    for (; end.state == End::Running && said.size() <= kLongestAnswer; end = trial.look()) {
        if (Clock::now() >= deadline)
            return startedNow() ? refusal({Verdict::Blocked}, settings)
                                : "cannot try it: the trial program " + program + " did not start within " +
                                      shownLimit(settings.timeLimit);
        if (!trial.waitFor(deadline, pipes)) return cannot + "cannot wait for its answer: " + posixio::systemCause(errno);
        readPipes();
    }
    if (said.size() <= kLongestAnswer) readPipes();
    const std::string noVerdict = "cannot try it: the trial program " + program + " answered no single verdict";
    if (said.size() > kLongestAnswer) return noVerdict;
    if (end.state == End::Ended) trial.reap();
    const bool started = startedNow();
    // Its verdict counts where it ended well, or where its end was reaped
    // elsewhere, and its answer is its start and one verdict.
    const bool endedWell = end.state == End::Unseen || (end.state == End::Ended && end.exited && end.number == 0);
    if (!endedWell || !started || said == kStarted)
        return endedBadly(end, started, program, started ? std::string() : errorLine.line());
    const std::optional<Verdict> verdict =
        said.back() == '\n' ? readVerdict(std::string_view(said).substr(kStarted.size(), said.size() - kStarted.size() - 1))
                            : std::nullopt;
    if (!verdict) return noVerdict;
    return refusal(*verdict, settings);
}

}  // namespace

std::string problem(const std::filesystem::path& module, const TrialSettings& settings)
{
    if (settings.timeLimit.count() < 0)
        return "cannot try it in a separate process: its time limit, " + std::to_string(settings.timeLimit.count()) +
               " ms, is negative";
    const FoundProgram program = findProgram(module, settings);
    if (!program.problem.empty()) return program.problem;
    return runTrial(program.path.string(), module.string(), settings);
}

}  // namespace dtmframe::trial
