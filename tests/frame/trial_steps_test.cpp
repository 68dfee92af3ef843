// The trial's steps one by one: what the worker is given (its limits within
// the host's, no core file, not dumpable, no descriptor of the frame's), how
// its end is judged, how the trial program ends what is left below it with
// or without the kernel's lists of children, whatever those do with
// signals and whatever their names hold, and how the frame reads its answer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frame_test_support.h"
#include "load_support.h"
#include "outside_tracer.h"
#include "posix/file_descriptor.h"
#include "processes/child_code.h"
#include "processes/trial.h"
#include "trial/descendants.h"
#include "support/damaged_module.h"

using frame_test::ScriptedProgram;
using frame_test::loadError;
using frame_test::UntriedCopy;

namespace {

const std::string kSoundModule = TVQ_MODULE_PATH;
const std::string kReportingModule = std::string(TVQ_BINARY_DIR) + "/reporting_module.so";
const std::string kHangingTrialModule = std::string(TVQ_BINARY_DIR) + "/hanging_module.so";
const std::string kTrialProgram = std::string(TVQ_BINARY_DIR) + "/dtmframe-trial";

// What work said, run in a child process of this one: what it wrote on the
// pipe it is given, then its answer; a crash or a failed write is named.
std::string inChild(const std::function<std::string(int pipe)>& work)
{
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const std::string said = work(ends[1]);
        const bool written = ::write(ends[1], said.data(), said.size()) == ssize_t(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    const std::string said = frame_test::readToEnd(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return said + "[ended by signal " + std::to_string(WTERMSIG(status)) + "]";
    return WEXITSTATUS(status) == 0 ? said : said + "[exit code " + std::to_string(WEXITSTATUS(status)) + "]";
}

// The lines of the reporting module's report: "descriptor N" to its target,
// each other line's first word to the rest.
std::map<std::string, std::string> reportLines(const std::string& path)
{
    std::map<std::string, std::string> lines;
    std::istringstream text(damaged_module::readImage(path));
    for (std::string line; std::getline(text, line);) {
        const std::size_t key = line.find(' ', line.rfind("descriptor ", 0) == 0 ? 11 : 0);
        lines[line.substr(0, key)] = key == std::string::npos ? "" : line.substr(key + 1);
    }
    return lines;
}

}  // namespace

// The worker runs with the standard three descriptors on /dev/null and its
// own pipe, nothing of the frame's; its CPU limits within the hard limit the
// host has (ulimit -t), a second apart, at least 1 s; its memory limit as
// its limits of address space and of data, the host's hard limit of either
// where it is lower (ulimit -v, ulimit -d), none for the largest where the
// host has none (a sanitized worker has its heap and what it holds
// resident counted instead, and no host runs it under such limits); no core file and not dumpable (a core handler the kernel
// pipes to ignores the core limit); a process group of its own, ended with
// the trial program, no signal blocked. The sound module loads with the
// host's limits, under lower hard limits and with the longest limits a host
// may give.
TEST(TrialSteps, TheWorkerIsGivenItsLimitsAndNothingOfTheHost)
{
    rlimit inherited{};
    ASSERT_EQ(::getrlimit(RLIMIT_CPU, &inherited), 0);
    const auto shown = [](const rlimit& limits) {
        const auto one = [](rlim_t value) { return value == RLIM_INFINITY ? std::string("-1") : std::to_string(value); };
        return one(limits.rlim_cur) + " " + one(limits.rlim_max);
    };
    std::map<int, std::string> ownMemory;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit own{};
        ASSERT_EQ(::getrlimit(resource, &own), 0);
        ownMemory[resource] = shown(own);
    }
    constexpr rlim_t kMiB = 1 << 20;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    // A host's limit of address space or of data that leaves this process
    // (as large as the tests before made it) room.
    const std::uint64_t space = frame_test::roomAboveOwn("VmSize");
    const std::uint64_t data = frame_test::roomAboveOwn("VmData");
    struct Case {
        const char* what;
        std::optional<rlim_t> hardLimit;  // of CPU time; none: as this process has it
        dtmframe::TrialSettings settings;
        std::string cpu;  // the worker's soft and hard limit
        std::optional<std::pair<int, rlimit>> memory = std::nullopt;  // a limit of memory the host has
        rlim_t memoryLimit = 1024 * kMiB;                              // the worker's; RLIM_INFINITY: none, the host's
    };
    const Case cases[] = {
        {"the host's limits", std::nullopt, {}, "30 31"},
        {"ulimit -t 20", 20, {}, "19 20"},
        {"ulimit -t 5", 5, {}, "4 5"},
        {"the longest limits, ulimit -t 20", 20,
         {.program = {}, .cpuLimit = std::chrono::seconds::max(), .timeLimit = std::chrono::milliseconds::max()}, "19 20"},
        {"a CPU limit of 3 s, ulimit -t 20", 20, {.program = {}, .cpuLimit = std::chrono::seconds(3)}, "3 4"},
        {"a negative CPU limit", 20, {.program = {}, .cpuLimit = std::chrono::seconds(-5)}, "1 2"},
        {"the shortest CPU limit", 20, {.program = {}, .cpuLimit = std::chrono::seconds::min()}, "1 2"},
        {"ulimit -v under the memory limit", 20, {.program = {}, .memoryLimitMiB = space + 1}, "19 20",
         std::pair{RLIMIT_AS, rlimit{space * kMiB, space * kMiB}}, space * kMiB},
        {"ulimit -d a byte under the memory limit", 20, {.program = {}, .memoryLimitMiB = data}, "19 20",
         std::pair{RLIMIT_DATA, rlimit{data * kMiB - 1, data * kMiB - 1}}, data * kMiB - 1},
        {"ulimit -d at the memory limit", 20, {.program = {}, .memoryLimitMiB = data}, "19 20",
         std::pair{RLIMIT_DATA, rlimit{data * kMiB, data * kMiB}}, data * kMiB},
        {"ulimit -Sd under the memory limit", 20, {.program = {}, .memoryLimitMiB = data + 1}, "19 20",
         std::pair{RLIMIT_DATA, rlimit{data * kMiB, RLIM_INFINITY}}, (data + 1) * kMiB},
        {"a memory limit of 300 MiB, ulimit -v above it", 20, {.program = {}, .memoryLimitMiB = 300}, "19 20",
         std::pair{RLIMIT_AS, rlimit{space * kMiB, space * kMiB}}, 300 * kMiB},
        {"the largest memory limit", 20, {.program = {}, .memoryLimitMiB = kLargest}, "19 20", std::nullopt, RLIM_INFINITY},
        {"the largest memory limit, ulimit -d", 20, {.program = {}, .memoryLimitMiB = kLargest}, "19 20",
         std::pair{RLIMIT_DATA, rlimit{data * kMiB, data * kMiB}}, data * kMiB},
    };
    const std::string reportFile = (std::filesystem::temp_directory_path() / ("trial-report-" + std::to_string(getpid()))).string();
    for (const Case& c : cases) {
        if (!c.hardLimit && inherited.rlim_max != RLIM_INFINITY && inherited.rlim_max < 31) {
            std::cout << c.what << ": not tried, this process's hard CPU limit is " << inherited.rlim_max << " s\n";
            continue;
        }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        if (c.memory) {
            std::cout << c.what << ": not tried, a sanitized program cannot run under a limit of address space or data\n";
            continue;
        }
#endif
        std::filesystem::remove(reportFile);
        // The sound module is tried where the worker has many seconds: on a
        // busy core its whole work may take more than a short CPU limit,
        // which the reporting module shows the worker is given all the same.
        const bool withSound = std::stoi(c.cpu) >= 19;
        const UntriedCopy sound(kSoundModule, "limits-sound");
        const UntriedCopy reporting(kReportingModule, "limits-reporting");
        const std::string said = inChild([&](int) {
            if (c.hardLimit) {
                const rlimit lowered{*c.hardLimit, *c.hardLimit};
                if (::setrlimit(RLIMIT_CPU, &lowered) != 0) return std::string("cannot lower the CPU limit");
            }
            if (c.memory && ::setrlimit(c.memory->first, &c.memory->second) != 0)
                return std::string("cannot lower the memory limit");
            // A core limit, so that one the worker keeps shows.
            rlimit core{};
            ::getrlimit(RLIMIT_CORE, &core);
            core.rlim_cur = core.rlim_max;
            ::setrlimit(RLIMIT_CORE, &core);
            ::setenv("DTM_REPORT_FILE", reportFile.c_str(), 1);
            return (withSound ? loadError(sound.path(), c.settings) + "; " : "") + loadError(reporting.path(), c.settings);
        });
        EXPECT_EQ(said, withSound ? "loaded; loaded" : "loaded") << c.what;
        std::map<std::string, std::string> lines = reportLines(reportFile);
        EXPECT_EQ(lines["cpu"], c.cpu) << c.what;
        for (const auto& [name, resource] : {std::pair{"as", RLIMIT_AS}, std::pair{"data", RLIMIT_DATA}}) {
            const std::string hosts = c.memory && c.memory->first == resource ? shown(c.memory->second) : ownMemory[resource];
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
            EXPECT_EQ(lines[name], hosts) << c.what << ": " << name;
#else
            EXPECT_EQ(lines[name], c.memoryLimit == RLIM_INFINITY ? hosts : shown({c.memoryLimit, c.memoryLimit}))
                << c.what << ": " << name;
#endif
        }
        EXPECT_EQ(lines["core"], "0 0") << c.what;
        EXPECT_EQ(lines["dumpable"], "0") << c.what;
        EXPECT_EQ(lines["group"], "own") << c.what;
        EXPECT_EQ(lines["parent-death"], std::to_string(SIGKILL)) << c.what;
        EXPECT_EQ(lines["blocked"], "0") << c.what;
        for (const char* standard : {"descriptor 0", "descriptor 1", "descriptor 2"}) {
            EXPECT_EQ(lines[standard], "/dev/null") << c.what << ": " << standard;
            lines.erase(standard);
        }
        // What is left of the descriptors: the worker's own pipe alone.
        std::vector<std::string> others;
        for (const auto& [key, target] : lines)
            if (key.rfind("descriptor ", 0) == 0) others.push_back(key + " " + target);
        ASSERT_EQ(others.size(), 1u) << c.what << ": " << ::testing::PrintToString(others);
        EXPECT_NE(others[0].find(" pipe:["), std::string::npos) << c.what << ": " << others[0];
    }
    std::filesystem::remove(reportFile);
}

// A worker killed by SIGKILL past its soft limit used up its CPU time
// (though wait4 may count less than the kernel did when it killed it at the
// hard limit: 5.85 s of 6 were seen); one killed before half its limit was
// killed by a signal; one killed between the two may have been killed by
// either, and is said to be killed after the time it used.
TEST(TrialSteps, TheWorkersEndIsJudgedByHowItEnded)
{
    using std::chrono::microseconds;
    struct Case {
        const char* what;
        int status;
        microseconds used;
        int limit;  // the soft limit, in seconds
        bool done;
        std::string verdict;
    };
    const auto signalled = [](int signal) { return signal; };
    const auto exited = [](int code) { return code << 8; };
    const Case cases[] = {
        {"killed at its hard limit", signalled(SIGKILL), microseconds(5'850'000), 5, false, "cpu"},
        {"killed at its soft limit", signalled(SIGKILL), microseconds(30'000'000), 30, false, "cpu"},
        {"killed at its hard limit, wait4 counting a tenth less", signalled(SIGKILL), microseconds(27'900'000), 30, false,
         "killed 27900"},
        {"killed by another at half its limit", signalled(SIGKILL), microseconds(15'000'400), 30, false, "killed 15000"},
        {"killed by another just before half its limit", signalled(SIGKILL), microseconds(14'999'999), 30, false, "signal 9"},
        {"warned at its soft limit", signalled(SIGXCPU), microseconds(5'010'000), 5, false, "cpu"},
        {"killed by another soon", signalled(SIGKILL), microseconds(100'000), 30, false, "signal 9"},
        {"crashed after its limit", signalled(SIGSEGV), microseconds(7'000'000), 5, true, "signal 11"},
        {"ended well after it was done", exited(0), microseconds(0), 5, true, "passed"},
        {"ended well before it was done", exited(0), microseconds(0), 5, false, "exit 0"},
        {"ended with 4 after it was done", exited(4), microseconds(0), 5, true, "exit 4 done"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dtmframe::trial::verdictLine(dtmframe::trial::endVerdict(c.status, c.used, std::chrono::seconds(c.limit), c.done)),
                  c.verdict)
            << c.what;
}

// A memory limit lower than what the worker has before it loads the module,
// or than what the module's segments add to it (a .bss of 256 MiB), refuses
// the module, naming the limit, where the loader would fail; the module's
// trial runs within a limit that leaves room for both. A sanitized worker
// counts its heap, which the module's segments are not.
TEST(TrialSteps, AModuleWhoseTrialNeedsMoreMemoryThanItsLimitIsRefused)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr bool kSegmentsCount = false;
#else
    constexpr bool kSegmentsCount = true;
#endif
    const std::string kLargeBssModule = std::string(TVQ_BINARY_DIR) + "/frame_large_bss_module.so";
    struct Case {
        const std::string& module;
        std::uint64_t limitMiB;
        bool refused;
    };
    const Case cases[] = {
        {kSoundModule, 1, true},
        {kLargeBssModule, 128, kSegmentsCount},
        {kLargeBssModule, 1024, false},
    };
    for (const Case& c : cases) {
        const UntriedCopy module(c.module, "low-memory");
        const std::string limit = std::to_string(c.limitMiB) + " MiB";
        EXPECT_EQ(loadError(module.path(), {.program = {}, .memoryLimitMiB = c.limitMiB}),
                  c.refused ? "cannot load module '" + module.path() + "': trying it in a separate process needed more than " +
                                  limit + " of memory"
                            : "loaded")
            << c.module << " within " << limit;
    }
}

// Threads of the module that meet the memory limit together, each in its
// own allocation (or, sanitized, beside the watch of what the worker holds
// resident), end the worker once: the refusal names memory at every load.
// A worker that said so from each thread would be refused as one that
// ended early, at about one load in five (sanitized) or two (release) here.
TEST(TrialSteps, ThreadsThatMeetTheMemoryLimitTogetherAreRefusedForMemory)
{
    const std::string module = std::string(TVQ_BINARY_DIR) + "/allocating_threads_module.so";
    constexpr int kLoads = 24;
    std::map<std::string, int> messages;
    for (int load = 0; load < kLoads; ++load) ++messages[loadError(module, {.program = {}, .memoryLimitMiB = 64})];
    EXPECT_EQ(messages, (std::map<std::string, int>{
                            {"cannot load module '" + module + "': trying it in a separate process needed more than 64 MiB of memory",
                             kLoads}}));
}

// Each verdict line reads back as the trial program wrote it.
TEST(TrialSteps, EachVerdictReadsBackAsWritten)
{
    for (const char* line :
         {"passed", "exit 3", "exit 3 done", "signal 11", "cpu", "memory", "killed 2796", "blocked", "left", "stayed", "held", "error 12"}) {
        const std::optional<dtmframe::trial::Verdict> verdict = dtmframe::trial::readVerdict(line);
        ASSERT_TRUE(verdict) << line;
        EXPECT_EQ(dtmframe::trial::verdictLine(*verdict), line);
    }
}

// Every process below the trial program, one of its worker's group, one
// handed to it from a session of its own, one that ignores SIGTERM and
// blocks every signal it can, and one whose name holds ") " (its
// /proc/PID/stat reads "PID (x) S 1) S PARENT ...": the name ends at the
// last parenthesis), is ended whether or not the kernel lists children (a
// kernel option): without the lists it finds them by each process's parent.
// One the kill ended was left running; a child that has ended already is
// only reaped.
TEST(TrialSteps, EveryProcessLeftIsEndedWithOrWithoutTheKernelsListsOfChildren)
{
    const bool kernelLists = std::filesystem::exists("/proc/self/task/" + std::to_string(getpid()) + "/children");
    const std::filesystem::path withoutLists = std::filesystem::temp_directory_path() / ("trial-tasks-" + std::to_string(getpid()));
    std::filesystem::create_directories(withoutLists / "1");
    for (const bool fallBack : {false, true}) {
        const char* what = fallBack ? "by each process's parent" : "by the kernel's lists";
        if (!fallBack && !kernelLists) {
            std::cout << what << ": not tried, this kernel keeps no lists of children\n";
            continue;
        }
        // The processes made, said as soon as they are made, then what
        // went wrong.
        const std::string said = inChild([&](int pipe) {
            if (fallBack) dtmframe::trial::g_taskFolder = withoutLists.c_str();
            if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return std::string("no subreaper");
            const auto tell = [pipe](pid_t pid) {
                const std::string text = std::to_string(pid) + " ";
                std::ignore = ::write(pipe, text.data(), text.size());
            };
            // Each made holds no end of this process's pipes, which a
            // test that fails leaves behind.
            const pid_t plain = ::fork();
            if (plain == 0) {
                ::close(pipe);
                for (;;) ::pause();
            }
            tell(plain);
            const std::optional<std::vector<pid_t>> first = dtmframe::trial::children();
            std::string wrong = first && *first == std::vector<pid_t>{plain} ? "" : "; its children not as made";
            // A child that stays, once setUp has run in it.
            const auto staying = [&](void (*setUp)()) {
                int ready[2];
                if (::pipe(ready) != 0) return;
                const pid_t child = ::fork();
                if (child == 0) {
                    setUp();
                    ::close(pipe);
                    ::close(ready[0]);
                    ::close(ready[1]);
                    for (;;) ::pause();
                }
                ::close(ready[1]);
                char nothing = 0;
                std::ignore = ::read(ready[0], &nothing, 1);
                ::close(ready[0]);
                tell(child);
            };
            staying([] {
                ::signal(SIGTERM, SIG_IGN);
                sigset_t every;
                ::sigfillset(&every);
                ::sigprocmask(SIG_BLOCK, &every, nullptr);
            });
            staying([] { ::prctl(PR_SET_NAME, "x) S 1"); });
            // One that leaves a process in a session of its own behind.
            int ready[2];
            if (::pipe(ready) != 0) return std::string("; no pipe");
            const pid_t leaving = ::fork();
            if (leaving == 0) {
                if (::setsid() < 0 || ::fork() != 0) ::_exit(0);
                tell(getpid());
                ::close(pipe);
                ::close(ready[1]);
                for (;;) ::pause();
            }
            ::close(ready[1]);
            char nothing = 0;
            std::ignore = ::read(ready[0], &nothing, 1);
            const dtmframe::trial::EndedDescendants ended = dtmframe::trial::endDescendants();
            if (ended.error != 0) wrong += "; ended with error " + std::to_string(ended.error);
            if (!ended.stayed) wrong += "; no process told as left running";
            if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) wrong += "; children left";
            // One that ended by itself, unreaped.
            const pid_t ending = ::fork();
            if (ending == 0) ::_exit(0);
            siginfo_t end{};
            if (ending < 0 || ::waitid(P_PID, id_t(ending), &end, WEXITED | WNOWAIT) != 0) return wrong + "; no ended child";
            const dtmframe::trial::EndedDescendants reaped = dtmframe::trial::endDescendants();
            if (reaped.error != 0 || reaped.stayed) wrong += "; an ended child told as left running, or not reaped";
            if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) wrong += "; an ended child left";
            return wrong;
        });
        std::istringstream pids(said);
        std::vector<pid_t> made;
        for (pid_t pid = 0; pids >> pid;) made.push_back(pid);
        EXPECT_EQ(made.size(), 4u) << what << ": " << said;
        EXPECT_EQ(said.find_first_not_of("0123456789 "), std::string::npos) << what << ": " << said;
        for (const pid_t pid : made) {
            EXPECT_NE(::kill(pid, 0), 0) << what << ": process " << pid << " outlived the trial";
            if (pid > 0) ::kill(pid, SIGKILL);
        }
    }
    std::filesystem::remove_all(withoutLists);
}

// Whether a process was left running is told by how it ended once reaped:
// one that the kill ended was (it ended by SIGKILL); one that ended by
// itself was not, also where the kill found it after its end (here a
// tracer outside holds that end until it lets it go, so the kill reaches
// it and it cannot be reaped until then, which the bound says); nor was
// one that another (the module) killed by SIGKILL before.
TEST(TrialSteps, WhetherAProcessWasLeftRunningIsToldByHowItEnded)
{
    const frame_test::OutsideTracer tracer;
    const std::string said = inChild([&](int) {
        if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return std::string("no subreaper");
        using dtmframe::trial::endDescendants;
        const auto shown = [](const dtmframe::trial::EndedDescendants& ended) {
            return " (error " + std::to_string(ended.error) + (ended.stayed ? ", stayed)" : ")");
        };
        const auto staying = [] {
            const pid_t child = ::fork();
            if (child == 0)
                for (;;) ::pause();
            return child;
        };
        std::string wrong;
        staying();
        if (const auto ran = endDescendants(); ran.error != 0 || !ran.stayed) wrong += "; one running" + shown(ran);
        const pid_t killedBefore = staying();
        siginfo_t end{};
        if (killedBefore < 0 || ::kill(killedBefore, SIGKILL) != 0 ||
            ::waitid(P_PID, id_t(killedBefore), &end, WEXITED | WNOWAIT) != 0)
            return wrong + "; none killed before";
        if (const auto before = endDescendants(); before.error != 0 || before.stayed)
            wrong += "; one killed before" + shown(before);

        // One that ends once it may be traced and is told to.
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return wrong + "; no pipe";
        const pid_t ending = ::fork();
        if (ending == 0) {
            ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
            ::close(ready[0]);
            ::close(ready[1]);
            ::close(go[1]);
            char nothing = 0;
            std::ignore = ::read(go[0], &nothing, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        char nothing = 0;
        std::ignore = ::read(ready[0], &nothing, 1);
        if (!tracer.trace(ending)) return std::string("untraceable");
        ::close(go[1]);
        const posixio::FileDescriptor endOf(int(::syscall(SYS_pidfd_open, ending, 0)));
        pollfd ended{endOf.get(), POLLIN, 0};
        if (::poll(&ended, 1, 10'000) != 1) return wrong + "; the traced child's end not told within 10 s";
        const auto held = endDescendants(dtmframe::trial::child::monotonicNow() + 200'000'000);
        if (held.error != ETIMEDOUT || held.stayed) wrong += "; one ended, its end held" + shown(held);
        tracer.release();
        const auto reaped = endDescendants(dtmframe::trial::child::monotonicNow() + 10'000'000'000);
        if (reaped.error != 0 || reaped.stayed) wrong += "; one ended, its end let go" + shown(reaped);
        return wrong;
    });
    if (said == "untraceable") GTEST_SKIP() << "this system lets no process trace one that is not its descendant";
    EXPECT_EQ(said, "");
}

// The trial program ends a worker that blocks at its time limit and says
// so, long before the frame would stop waiting for it; then it ends well,
// while its answer is still read.
TEST(TrialSteps, TheTrialProgramEndsABlockedWorkerAtItsTimeLimit)
{
    const std::string said = inChild([](int) {
        int answer[2];
        if (::pipe(answer) != 0) return std::string("no pipe");
        const pid_t trial = ::fork();
        if (trial == 0) {
            // The pipe's writing end as descriptor 3, whichever it had.
            const int writing = ::fcntl(answer[1], F_DUPFD, 10);
            ::close(answer[0]);
            ::close(answer[1]);
            ::dup2(writing, 3);
            ::close(writing);
            const std::string parent = std::to_string(getppid());
            ::execl(kTrialProgram.c_str(), kTrialProgram.c_str(), kHangingTrialModule.c_str(), parent.c_str(), "30", "4096", "500",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(answer[1]);
        std::string got;
        char buffer[64];
        for (ssize_t n; std::count(got.begin(), got.end(), '\n') < 2 && (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, std::size_t(n));
        int status = 0;
        ::waitpid(trial, &status, 0);
        ::close(answer[0]);
        return got + (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "signal");
    });
    EXPECT_EQ(said, "started\nblocked\nexit 0");
}

// The frame reads the trial program's answer until it holds a verdict or the
// program has ended, and takes it only as its start and one verdict, its
// number in digits alone: a second verdict, a line cut short, a long answer,
// a number with a sign or an answer with words after it refuse the module;
// what a program would say once it has answered is not waited for, as it is
// ended then; each verdict has its own cause.
TEST(TrialSteps, TheAnswerHoldsOneVerdict)
{
    const std::string noVerdict = "answered no single verdict";
    struct Case {
        const char* what;
        std::string script;  // what it writes on descriptor 3, before it ends with 0
        std::string cause;   // how the refusal ends; none: it loads
    };
    const Case cases[] = {
        {"its start and one verdict", "printf 'started\\npassed\\n' >&3", ""},
        {"two verdicts", "printf 'started\\npassed\\nsignal 11\\n' >&3", noVerdict},
        {"a second verdict long after", "printf 'started\\npassed\\n' >&3; sleep 1000; printf 'signal 11\\n' >&3", ""},
        {"a verdict cut short", "printf 'started\\npassed' >&3", noVerdict},
        {"a long answer", "printf 'started\\npassed\\n%0200d\\n' 0 >&3", noVerdict},
        {"an exit code with a minus", "printf 'started\\nexit -3\\n' >&3", noVerdict},
        {"a signal with a plus", "printf 'started\\nsignal +9\\n' >&3", noVerdict},
        {"a CPU time with a minus", "printf 'started\\nkilled -5\\n' >&3", noVerdict},
        {"a pass with a word after it", "printf 'started\\npassed now\\n' >&3", noVerdict},
        {"a pass with a blank after it", "printf 'started\\npassed \\n' >&3", noVerdict},
        {"an exit code with a word after its number", "printf 'started\\nexit 0 passed\\n' >&3", noVerdict},
        {"an exit code done with a word after it", "printf 'started\\nexit 3 done now\\n' >&3", noVerdict},
        {"a signal with a word after its number", "printf 'started\\nsignal 9 cpu\\n' >&3", noVerdict},
        {"a block with a word after it", "printf 'started\\nblocked passed\\n' >&3", noVerdict},
        {"a memory verdict with a number", "printf 'started\\nmemory 64\\n' >&3", noVerdict},
        {"an exit code", "printf 'started\\nexit 3 done\\n' >&3",
         "damaged module: trying it in a separate process ended with exit code 3"},
        {"a kill that may be the CPU limit's", "printf 'started\\nkilled 2796\\n' >&3",
         "trying it in a separate process was killed (signal 9) after it used 2.7 s of its 3 s of CPU time"},
        {"a worker past its memory limit", "printf 'started\\nmemory\\n' >&3",
         "trying it in a separate process needed more than 1024 MiB of memory"},
        {"processes left that cannot be found", "printf 'started\\nleft\\n' >&3",
         "trying it in a separate process left processes that the trial cannot end: /proc is not its pid namespace's or "
         "cannot be read"},
        {"a process left running", "printf 'started\\nstayed\\n' >&3",
         "trying it in a separate process left a process running, which the trial ended"},
        {"a process whose end cannot be had", "printf 'started\\nheld\\n' >&3",
         "trying it in a separate process left a process that the trial could not end or reap: one traced by a process "
         "outside the trial, or held by the system"},
    };
    for (const Case& c : cases) {
        const UntriedCopy module(frame_test::kFixtureModule, "answered");
        const ScriptedProgram program(frame_test::kFixtureModule, "answering");
        program.write(c.script + "\nexit 0\n");
        const std::string cause = c.cause == noVerdict ? "cannot try it: the trial program " + program.path() + " " + noVerdict : c.cause;
        EXPECT_EQ(loadError(module.path(), {.program = program.path(), .cpuLimit = std::chrono::seconds(3)}),
                  c.cause.empty() ? "loaded" : "cannot load module '" + module.path() + "': " + cause)
            << c.what;
    }
}
