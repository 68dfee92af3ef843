#include "trial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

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

// The CPU time the module's trial may use, in the whole seconds of the
// system's limit, at least one.
std::chrono::seconds cpuLimitOf(const TrialSettings& settings)
{
    return std::max(settings.cpuLimit, std::chrono::seconds(1));
}

// How the trial program ended, as far as this process can see it.
struct End {
    enum { Running, Ended, Unseen } state = Running;  // Unseen: reaped elsewhere (SIGCHLD ignored, waitpid(-1))
    bool exited = false;                               // else killed by signal
    int number = 0;                                    // exit code or signal
};

// The trial program, in a process group of its own: its group killed and
// it waited for on every way out. Its end is looked at without reaping it,
// so that its number and group stay its own until they are killed.
class TrialProcess {
public:
    explicit TrialProcess(pid_t pid) : m_pid(pid) {}
    ~TrialProcess()
    {
        if (m_reaped) return;
        // Only a process that is still this one's child is signalled: one
        // reaped elsewhere may have handed its number on.
        if (look(WNOHANG).state != End::Unseen) {
            ::kill(-m_pid, SIGKILL);
            ::kill(m_pid, SIGKILL);
        }
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    TrialProcess(const TrialProcess&) = delete;
    TrialProcess& operator=(const TrialProcess&) = delete;

    // Its end, once it has ended or by the deadline; what is left of its
    // group killed once it has ended.
    End waitUntil(Clock::time_point deadline)
    {
        for (;;) {
            const End end = look(WNOHANG);
            if (end.state == End::Unseen) m_reaped = true;
            if (end.state == End::Ended) {
                ::kill(-m_pid, SIGKILL);
                while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
                }
                m_reaped = true;
            }
            if (end.state != End::Running || Clock::now() >= deadline) return end;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    End look(int options) const
    {
        for (;;) {
            siginfo_t info{};
            if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT | options) == 0) {
                if (info.si_pid != m_pid) return {End::Running};
                return {End::Ended, info.si_code == CLD_EXITED, info.si_status};
            }
            if (errno != EINTR) return {End::Unseen};
        }
    }

    pid_t m_pid;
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

// A pipe's reading end here and its writing end for the trial program, above
// its descriptor there, so that the descriptors set up before do not
// overwrite it. Empty on success, else why not.
std::string makePipe(posixio::FileDescriptor& reading, posixio::FileDescriptor& writing, int above)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return posixio::systemCause(errno);
    reading.reset(ends[0]);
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

std::string endedBadly(const End& end, bool started, const std::string& program, const std::string& said)
{
    const std::string who = started ? "damaged module: trying it in a separate process"
                                    : "cannot try it: the trial program " + program;
    const std::string when = started ? " before it was done" : " before it started";
    const std::string why = said.empty() || started ? "" : ": " + said;
    if (end.state == End::Unseen) return who + " ended" + when + why;
    if (end.state == End::Running) return who + " closed its answer" + when + why;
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
    std::string time = std::to_string(std::max<std::int64_t>(settings.timeLimit.count(), 0));
    std::string programArgument = program;
    std::string moduleArgument = module;
    char* argv[] = {programArgument.data(), moduleArgument.data(), parent.data(), cpu.data(), time.data(), nullptr};
    pid_t pid = 0;
    if (const int failed = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv, environ))
        return cannot + program + ": " + posixio::systemCause(failed);
    TrialProcess trial(pid);
    answerWriting.reset();
    errorsWriting.reset();

    // The trial program ends the trial at its time limit; this one waits a
    // little longer for its verdict, then ends it.
    const Clock::time_point deadline = Clock::now() + settings.timeLimit + kVerdictGrace;
    std::string said;
    LastLine errorLine;
    const auto startedNow = [&] { return said.rfind(kStarted, 0) == 0; };
    const auto answered = [&] { return std::count(said.begin(), said.end(), '\n') >= 2 || said.size() >= kLongestAnswer; };
    // Its answer is read until it is complete or closed; its standard error
    // meanwhile, and to its end where it ended before it started: the
    // loader's own line says why.
    pollfd ready[] = {{answer.get(), POLLIN, 0}, {errors.get(), POLLIN, 0}};
    bool timedOut = false;
    while (!answered() && (ready[0].fd >= 0 || (ready[1].fd >= 0 && !startedNow()))) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        const int polled = ::poll(ready, 2, int(std::min<std::int64_t>(left.count(), 60'000)));
        if (polled < 0 && errno != EINTR) return cannot + "cannot wait for its answer: " + posixio::systemCause(errno);
        for (pollfd& one : ready) {
            if (polled <= 0 || one.fd < 0 || one.revents == 0) continue;
            const bool isAnswer = &one == &ready[0];
            char buffer[256];
            const ssize_t got = ::read(one.fd, buffer, isAnswer ? kLongestAnswer - said.size() : sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                one.fd = -1;  // ended, or closed it
                continue;
            }
            if (isAnswer) said.append(buffer, std::size_t(got));
            else errorLine.add({buffer, std::size_t(got)});
        }
    }
    const bool started = startedNow();
    if (timedOut)
        return started ? refusal({Verdict::Blocked}, settings)
                       : "cannot try it: the trial program " + program + " did not start within " + shownLimit(settings.timeLimit);
    const End end = trial.waitUntil(deadline);
    const std::optional<Verdict> verdict =
        started && said.back() == '\n' ? readVerdict(std::string_view(said).substr(kStarted.size(), said.size() - kStarted.size() - 1))
                                       : std::nullopt;
    if (!verdict) return endedBadly(end, started, program, errorLine.line());
    // Its verdict counts where it ended well, or where its end was reaped
    // elsewhere.
    if (end.state == End::Running || (end.state == End::Ended && !(end.exited && end.number == 0)))
        return endedBadly(end, started, program, {});
    return refusal(*verdict, settings);
}

}  // namespace

std::string problem(const std::filesystem::path& module, const TrialSettings& settings)
{
    const FoundProgram program = findProgram(module, settings);
    if (!program.problem.empty()) return program.problem;
    return runTrial(program.path.string(), module.string(), settings);
}

}  // namespace dtmframe::trial
