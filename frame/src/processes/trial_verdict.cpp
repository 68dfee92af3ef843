// The trial's verdict: the worker's limits, how its end is judged, and the
// trial program's verdict line: "passed", "exit CODE" or "exit CODE done",
// "signal NUMBER", "cpu", "memory", "killed MILLISECONDS" (the CPU time
// used), "blocked", "left", "stayed", "held", "error NUMBER"; each number in decimal
// digits alone.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "processes/trial.h"

namespace dtmframe::trial {
namespace {

constexpr std::pair<Verdict::Kind, std::string_view> kVerdictWords[] = {
    {Verdict::Passed, "passed"},   {Verdict::Exited, "exit"},       {Verdict::Signalled, "signal"},
    {Verdict::OverCpu, "cpu"},     {Verdict::OverMemory, "memory"}, {Verdict::Killed, "killed"},
    {Verdict::Blocked, "blocked"}, {Verdict::Left, "left"},          {Verdict::Stayed, "stayed"},
    {Verdict::Held, "held"},       {Verdict::Failed, "error"},
};

bool takesNumber(Verdict::Kind kind)
{
    return kind == Verdict::Exited || kind == Verdict::Signalled || kind == Verdict::Killed || kind == Verdict::Failed;
}

// A number of digits alone at the start of text, where it ends, or null.
template <class Number>
const char* readNumber(std::string_view text, Number& number)
{
    if (text.empty() || text[0] < '0' || text[0] > '9') return nullptr;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() ? end : nullptr;
}

}  // namespace

std::string verdictLine(const Verdict& verdict)
{
    std::string line;
    for (const auto& [kind, word] : kVerdictWords)
        if (kind == verdict.kind) line = word;
    if (takesNumber(verdict.kind))
        line += ' ' + std::to_string(verdict.kind == Verdict::Killed ? verdict.cpuUsed.count() : verdict.number);
    if (verdict.kind == Verdict::Exited && verdict.done) line += " done";
    return line;
}

std::optional<Verdict> readVerdict(std::string_view line)
{
    const std::string_view word = line.substr(0, line.find(' '));
    Verdict verdict;
    const auto known = std::find_if(std::begin(kVerdictWords), std::end(kVerdictWords), [&](const auto& w) { return w.second == word; });
    if (known == std::end(kVerdictWords)) return std::nullopt;
    verdict.kind = known->first;
    std::string_view rest = line.substr(word.size());
    if (takesNumber(verdict.kind)) {
        if (rest.empty() || rest[0] != ' ') return std::nullopt;
        std::chrono::milliseconds::rep used = 0;
        const char* end = verdict.kind == Verdict::Killed ? readNumber(rest.substr(1), used)
                                                          : readNumber(rest.substr(1), verdict.number);
        if (!end) return std::nullopt;
        verdict.cpuUsed = std::chrono::milliseconds(used);
        rest.remove_prefix(std::size_t(end - rest.data()));
    }
    if (verdict.kind == Verdict::Exited && rest == " done") {
        verdict.done = true;
        rest = {};
    }
    if (!rest.empty()) return std::nullopt;
    return verdict;
}

rlimit workerCpuLimits(std::chrono::seconds asked)
{
    // The kernel counts a limit's seconds in nanoseconds of 64 bits.
    constexpr rlim_t kLongest = rlim_t(std::numeric_limits<std::int64_t>::max() / 1'000'000'000);
    rlimit inherited{};
    if (::getrlimit(RLIMIT_CPU, &inherited) != 0) inherited.rlim_max = RLIM_INFINITY;
    const rlim_t hard = std::min(inherited.rlim_max, kLongest + 1);
    const rlim_t wanted = rlim_t(std::max<std::int64_t>(asked.count(), 1));
    const rlim_t soft = std::min(std::clamp(wanted, rlim_t(1), std::max(hard, rlim_t(2)) - 1), hard);
    return {soft, std::min(soft + 1, hard)};
}

MemoryLimit workerMemoryLimit(std::uint64_t askedMiB)
{
    MemoryLimit limit;
    if (askedMiB < (RLIM_INFINITY >> 20)) limit.bytes = rlim_t(askedMiB) << 20;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit inherited{};
        if (::getrlimit(resource, &inherited) == 0 && inherited.rlim_max < limit.bytes) limit = {inherited.rlim_max, resource};
    }
    return limit;
}

std::string shownMemoryLimit(const MemoryLimit& limit)
{
    const std::string size = std::to_string(limit.bytes >> 20) + " MiB of memory";
    if (limit.resource == RLIMIT_AS) return size + ", the host's hard limit of address space (ulimit -v)";
    if (limit.resource == RLIMIT_DATA) return size + ", the host's hard limit of data (ulimit -d)";
    return size;
}

Verdict endVerdict(int status, std::chrono::microseconds used, std::chrono::seconds cpuLimit, bool done)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // Past its hard limit the kernel kills it (a module may ignore
        // SIGXCPU). The kernel counts that time by clock ticks, wait4 by the
        // scheduler's clock, which may be some percent behind (more where
        // the machine's processors are shared): a kill past the soft limit
        // is the kernel's, one before half of it is not, and one between
        // may be either.
        if (signal == SIGXCPU || (signal == SIGKILL && used >= cpuLimit)) return {Verdict::OverCpu};
        if (signal == SIGKILL && 2 * used >= cpuLimit)
            return {.kind = Verdict::Killed, .cpuUsed = std::chrono::floor<std::chrono::milliseconds>(used)};
        return {Verdict::Signalled, signal};
    }
    if (WEXITSTATUS(status) == 0 && done) return {Verdict::Passed};
    return {Verdict::Exited, WEXITSTATUS(status), done};
}

std::chrono::steady_clock::time_point deadlineAfter(std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    const auto room = std::chrono::floor<std::chrono::milliseconds>(Clock::time_point::max() - now);
    return limit >= room ? Clock::time_point::max() : now + std::max(limit, std::chrono::milliseconds(0));
}

}  // namespace dtmframe::trial
