// The trial program: tries a module for the frame library before a host
// loads it (see frame/README.md, "Loading a module"). It never loads the
// module itself: a worker it forks does, and it judges by how the worker
// ended and whether it left a process running, once every process the
// worker left is gone; within its time limit and a few seconds, whatever
// those processes do.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "posix/file_descriptor.h"
#include "processes/trial.h"
#include "descendants.h"
#include "worker.h"

namespace dtmframe::trial {
namespace {

using Clock = std::chrono::steady_clock;

bool tell(std::string_view text) { return posixio::writeAll(kAnswerDescriptor, text) == 0; }

std::optional<std::int64_t> number(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// What the worker said on its pipe, all of its writers gone.
std::string saidBy(int pipe)
{
    std::string said;
    char buffer[64];
    while (said.size() < 64) {
        const ssize_t got = ::read(pipe, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        said.append(buffer, std::size_t(got));
    }
    return said;
}

// How long what was killed is waited for to end: a process that the system
// holds longer (in an uninterruptible wait), or that a process this one
// cannot end holds, is left.
constexpr std::chrono::seconds kEnding{5};

// A time of the steady clock (CLOCK_MONOTONIC) in nanoseconds, as
// endDescendants takes it.
std::int64_t monotonicAt(Clock::time_point time)
{
    if (time == Clock::time_point::max()) return kNoEnd;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// 1 where the worker's end can be reaped, without reaping it; 0 where it
// runs or its end is held by a process that traces it; -1 on an error.
int endSeen(pid_t worker)
{
    for (;;) {
        siginfo_t end{};
        if (::waitid(P_PID, id_t(worker), &end, WEXITED | WNOWAIT | WNOHANG) == 0) return end.si_pid == worker ? 1 : 0;
        if (errno != EINTR) return -1;
    }
}

// Whether the process descriptor tells that its process has ended.
bool hasEnded(const posixio::FileDescriptor& descriptor)
{
    pollfd end{descriptor.get(), POLLIN, 0};
    return descriptor.valid() && ::poll(&end, 1, 0) == 1 && (end.revents & POLLIN) != 0;
}

// Has the module tried by a worker and judges how it ended.
Verdict tryInWorker(const char* module, std::chrono::seconds cpuAsked, std::uint64_t memoryAskedMiB,
                    std::chrono::milliseconds timeLimit)
{
    const rlimit cpuLimits = workerCpuLimits(cpuAsked);
    const rlim_t memoryLimit = workerMemoryLimit(memoryAskedMiB).bytes;
    const auto failed = [](int error) { return Verdict{Verdict::Failed, error}; };
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return failed(errno);
    // SIGCHLD blocked, to wait for it with a time limit.
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    sigset_t startMask;
    if (::sigprocmask(SIG_BLOCK, &childEnded, &startMask) != 0) return failed(errno);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return failed(errno);
    posixio::FileDescriptor reading(ends[0]);
    posixio::FileDescriptor writing(ends[1]);
    // The worker's pipe blocks its writes; this end reads what is there.
    if (::fcntl(writing.get(), F_SETFL, 0) != 0) return failed(errno);

    const pid_t self = ::getpid();
    const pid_t worker = ::fork();
    if (worker < 0) return failed(errno);
    if (worker == 0) {
        reading.reset();
        runWorker({module, writing.get(), cpuLimits, memoryLimit, self, startMask});
    }
    writing.reset();

    // Its end, seen without reaping it: its number is its own until it is
    // reaped here, and is signalled only so. A process that traces it is
    // told its end first and holds it from this one until it lets it go or
    // ends; the worker's process descriptor tells that end all the same
    // (where the kernel gives none, its end is seen once it reaches this
    // process, and one held is found at the time limit).
    const posixio::FileDescriptor endOf(int(::syscall(SYS_pidfd_open, worker, 0)));
    const Clock::time_point deadline = deadlineAfter(timeLimit);
    bool blocked = false;
    bool stayed = false;
    bool unfound = false;
    // Once it has ended or been killed, until when its end is waited for:
    // the time limit, or past it, a while for what was killed to end.
    std::optional<Clock::time_point> endBy;
    for (;;) {
        const int seen = endSeen(worker);
        if (seen < 0) return failed(errno);
        if (seen > 0) break;
        const bool ended = hasEnded(endOf);
        const Clock::time_point now = Clock::now();
        if (!ended && !blocked && now >= deadline) {
            blocked = true;
            ::kill(worker, SIGKILL);
        }
        if ((ended || blocked) && !endBy) endBy = now < deadline ? deadline : now + kEnding;
        if (endBy) {
            // Every other process is ended, one that traces it among them
            // (its end then reaches this process) and whatever it left.
            const EndedDescendants others = endDescendants(monotonicAt(*endBy), worker);
            stayed = stayed || others.stayed;
            unfound = unfound || others.error == ENOENT;
            if (others.error != 0 && others.error != ENOENT && others.error != ETIMEDOUT) return failed(others.error);
            if (endSeen(worker) != 0) continue;
            // Held beyond its bound: by a process this one cannot end, or
            // by the system.
            if (Clock::now() >= *endBy) return {blocked ? Verdict::Blocked : unfound ? Verdict::Left : Verdict::Held};
        }
        // A child's end, or the worker's told by its descriptor, a second
        // at most; a tenth of one where it has ended or been killed.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(endBy.value_or(deadline) - now);
        const auto wait = std::clamp<std::chrono::milliseconds>(
            left, std::chrono::milliseconds(0), endBy ? std::chrono::milliseconds(100) : std::chrono::seconds(1));
        if (endOf.valid() && !ended) {
            pollfd end{endOf.get(), POLLIN, 0};
            ::poll(&end, 1, int(wait.count()));
        } else {
            const timespec time{time_t(wait.count() / 1000), long(wait.count() % 1000) * 1'000'000};
            ::sigtimedwait(&childEnded, nullptr, &time);
        }
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        if (::wait4(worker, &status, 0, &usage) == worker) break;
        if (errno != EINTR) return failed(errno);
    }
    // What it left is this program's to end: its children, once the
    // worker is gone.
    const EndedDescendants left = endDescendants(monotonicAt(Clock::now() + kEnding));
    stayed = stayed || left.stayed;
    if (left.error == ENOENT) return {Verdict::Left};
    if (left.error == ETIMEDOUT) return {Verdict::Held};
    if (left.error != 0) return failed(left.error);

    const std::string said = saidBy(reading.get());
    if (said.rfind(kWorkerError, 0) == 0)
        if (const auto error = number(std::string_view(said).substr(kWorkerError.size(), said.size() - kWorkerError.size() - 1)))
            return failed(int(*error));
    if (said == kOverMemory) return {Verdict::OverMemory};
    if (blocked) return {Verdict::Blocked};
    const auto used = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    const Verdict ended = endVerdict(status, used, std::chrono::seconds(cpuLimits.rlim_cur), said == kDone);
    // A worker that did everything but left a process running, which a
    // host would keep: refused as well.
    if (ended.kind == Verdict::Passed && stayed) return {Verdict::Stayed};
    return ended;
}

}  // namespace
}  // namespace dtmframe::trial

// dtmframe-trial MODULE PARENT_PID CPU_SECONDS MEMORY_MIB TIME_LIMIT_MS,
// started by the frame library with its answer on descriptor 3, on which it
// says it started and then its verdict; exit code 2 when it was not.
int main(int argc, char** argv)
{
    using namespace dtmframe::trial;
    struct stat answer {};
    const std::optional<std::int64_t> cpu = argc == 6 ? number(argv[3]) : std::nullopt;
    const std::optional<std::int64_t> memory = argc == 6 ? number(argv[4]) : std::nullopt;
    const std::optional<std::int64_t> time = argc == 6 ? number(argv[5]) : std::nullopt;
    if (!cpu || !memory || !time || ::fstat(kAnswerDescriptor, &answer) != 0 || !S_ISFIFO(answer.st_mode)) {
        const char usage[] = "dtmframe-trial is started by the frame library to try a module; it is no command\n";
        std::ignore = ::write(STDERR_FILENO, usage, sizeof usage - 1);
        return 2;
    }
    // Ends with the frame that started it, also when that ended before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2]) return 2;
    if (!tell(kStarted)) return 2;
    bool told = false;
    try {
        const Verdict verdict =
            tryInWorker(argv[1], std::chrono::seconds(*cpu), std::uint64_t(*memory), std::chrono::milliseconds(*time));
        told = tell(verdictLine(verdict) + "\n");
    } catch (const std::bad_alloc&) {
        // This program's own memory ran out: a system error, told in a line
        // short enough to take none.
        told = tell(verdictLine(Verdict{Verdict::Failed, ENOMEM}) + "\n");
    }
    // It ends once it has answered: the frame reads the answer until it has
    // ended, and a child another thread of the frame forked meanwhile may
    // hold the answer's reading end as well.
    return told ? 0 : 2;
}
