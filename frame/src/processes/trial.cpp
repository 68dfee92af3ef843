#include "processes/trial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/load_steps.h"
#include "checks/trial_program.h"
#include "posix/file_descriptor.h"
#include "processes/child_process.h"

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

std::string endedBadly(const ProcessEnd& end, bool started, const std::string& program, const std::string& said)
{
    const std::string who = started ? "damaged module: trying it in a separate process"
                                    : "cannot try it: the trial program " + program;
    const std::string when = started ? " before it was done" : " before it started";
    const std::string why = said.empty() || started ? "" : ": " + said;
    if (end.state == ProcessEnd::Unseen) return who + " ended" + when + why;
    if (!end.exited)
        return who + " ended by signal " + std::to_string(end.number) + " (" + strsignal(end.number) + ")" + why +
               (started ? "" : unstartedCause(program));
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
    case Verdict::OverMemory:
        return "trying it in a separate process needed more than " + shownMemoryLimit(workerMemoryLimit(settings.memoryLimitMiB));
    case Verdict::Killed:
        return "trying it in a separate process was killed (signal " + std::to_string(SIGKILL) + ") after it used " +
               shownTenths(verdict.cpuUsed) + " of its " + shownLimit(cpuLimitOf(settings)) + " of CPU time";
    case Verdict::Blocked: return "trying it in a separate process did not end within " + shownLimit(settings.timeLimit);
    case Verdict::Left:
        return "trying it in a separate process left processes that the trial cannot end: /proc is not its pid "
               "namespace's or cannot be read";
    case Verdict::Stayed:
        return "trying it in a separate process left a process running, which the trial ended";
    case Verdict::Held:
        return "trying it in a separate process left a process that the trial could not end or reap: one traced by a "
               "process outside the trial, or held by the system";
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

    const std::string parent = std::to_string(::getpid());
    const std::string cpu = std::to_string(cpuLimitOf(settings).count());
    // As asked, the largest that the trial program reads as none.
    const std::string memory = std::to_string(std::min<std::uint64_t>(settings.memoryLimitMiB, RLIM_INFINITY >> 20));
    const std::string time = std::to_string(settings.timeLimit.count());
    ChildProcess trial(
        {program, {program, module, parent, cpu, memory, time}, trialEnvironment(), errorsWriting.get(), answerWriting.get()});
    if (trial.error() != 0) return cannot + notRunCause(program, trial.error());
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
    // One looked at by its number alone (started by posix_spawn) is taken
    // as gone once its pipes end as well: its number may be another's.
    const auto runs = [&](const ProcessEnd& end) {
        return end.state == ProcessEnd::Running && (trial.held() || pipes[0].fd >= 0 || pipes[1].fd >= 0);
    };
    // Once it has answered it ends; one that runs on is ended.
    const auto answered = [&] { return startedNow() && said.find('\n', kStarted.size()) != std::string::npos; };
    ProcessEnd end = trial.look();
    for (; runs(end) && said.size() <= kLongestAnswer && !answered(); end = trial.look()) {
        if (Clock::now() >= deadline)
            return startedNow() ? refusal({Verdict::Blocked}, settings)
                                : "cannot try it: the trial program " + program + " did not start within " +
                                      shownLimit(settings.timeLimit);
        if (!trial.waitFor(deadline, pipes)) return cannot + "cannot wait for its answer: " + posixio::systemCause(errno);
        readPipes();
    }
    if (said.size() <= kLongestAnswer) readPipes();
    // A number that runs on once its pipes ended is another's.
    if (end.state == ProcessEnd::Running && !runs(end)) end.state = ProcessEnd::Unseen;
    const std::string noVerdict = "cannot try it: the trial program " + program + " answered no single verdict";
    if (said.size() > kLongestAnswer) return noVerdict;
    // It is ended now through its descriptor, where it waits, and reaped.
    // One without (posix_spawn's) ends once no one reads its answer; its end
    // is seen by its number, or by the end of its standard error, as its
    // number may be another's once another thread reaped it: it is let go
    // then.
    if (end.state == ProcessEnd::Ended) {
        trial.reap();
    } else if (trial.held()) {
        answer.reset();
        errors.reset();
        trial.end(Clock::now() + ChildProcess::kKilledEnd);
    } else {
        answer.reset();
        pipes[0].fd = -1;
        const Clock::time_point endBy = Clock::now() + ChildProcess::kKilledEnd;
        ProcessEnd now = trial.look();
        for (; now.state == ProcessEnd::Running && pipes[1].fd >= 0 && Clock::now() < endBy; now = trial.look()) {
            if (!trial.waitFor(endBy, pipes)) break;
            readNow(pipes[1], 4096);
        }
        if (now.state == ProcessEnd::Ended) trial.reap();
        else trial.release();
    }
    const bool started = startedNow();
    // Its verdict counts where it waited once it had answered, ended well,
    // or was reaped elsewhere, and its answer is its start and one verdict.
    const bool endedWell = end.state != ProcessEnd::Ended || (end.exited && end.number == 0);
    if (!endedWell || !started || said == kStarted)
        return endedBadly(end, started, program, started ? std::string() : errorLine.line());
    const std::optional<Verdict> verdict =
        said.back() == '\n' ? readVerdict(std::string_view(said).substr(kStarted.size(), said.size() - kStarted.size() - 1))
                            : std::nullopt;
    if (!verdict) return noVerdict;
    return refusal(*verdict, settings);
}

}  // namespace

std::vector<std::string> trialEnvironment()
{
    std::vector<std::string> environment;
    for (char** variable = environ; variable && *variable; ++variable) environment.emplace_back(*variable);
    return environment;
}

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
