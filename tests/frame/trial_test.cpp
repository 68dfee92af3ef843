// The trial of a module in the trial program before the frame loads it:
// whatever the host does with threads and signals, a sound module loads and
// one that crashes, ends early, forges the answer, spins or hangs is refused
// in one line, and no process of the trial or of the module is left behind.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <linux/mempolicy.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

#include "checks/load_steps.h"
#include "frame_test_support.h"
#include "load_support.h"
#include "outside_tracer.h"
#include "posix/file_descriptor.h"
#include "processes/trial.h"
#include "signal_filters.h"
#include "support/processes.h"
#include "support/scoped_variable.h"

using frame_test::ScriptedProgram;
using frame_test::UntriedCopy;
using frame_test::kFixtureModule;
using frame_test::kThrowingModule;
using frame_test::loadError;

namespace {

const std::string kAllocatingModule = std::string(TVQ_BINARY_DIR) + "/allocating_module.so";
const std::string kAbortingModule = std::string(TVQ_BINARY_DIR) + "/aborting_module.so";
const std::string kCrashingModule = std::string(TVQ_BINARY_DIR) + "/crashing_module.so";
const std::string kExitingModule = std::string(TVQ_BINARY_DIR) + "/exiting_module.so";
const std::string kExitZeroModule = std::string(TVQ_BINARY_DIR) + "/exit_zero_module.so";
const std::string kExitHandlerModule = std::string(TVQ_BINARY_DIR) + "/exit_handler_module.so";
const std::string kForgingModule = std::string(TVQ_BINARY_DIR) + "/forging_module.so";
const std::string kForkingModule = std::string(TVQ_BINARY_DIR) + "/frame_forking_module.so";
const std::string kHangingModule = std::string(TVQ_BINARY_DIR) + "/hanging_module.so";
const std::string kIgnoringSpinningModule = std::string(TVQ_BINARY_DIR) + "/ignoring_spinning_module.so";
const std::string kInformationCrashingModule = std::string(TVQ_BINARY_DIR) + "/information_crashing_module.so";
const std::string kInformationExitingModule = std::string(TVQ_BINARY_DIR) + "/information_exiting_module.so";
const std::string kItemCrashingModule = std::string(TVQ_BINARY_DIR) + "/frame_crashing_module.so";
const std::string kItemExitingModule = std::string(TVQ_BINARY_DIR) + "/frame_exiting_module.so";
const std::string kLateExitingModule = std::string(TVQ_BINARY_DIR) + "/late_exiting_module.so";
const std::string kSpinningModule = std::string(TVQ_BINARY_DIR) + "/spinning_module.so";
const std::string kTouchingModule = std::string(TVQ_BINARY_DIR) + "/touching_module.so";
const std::string kReservingModule = std::string(TVQ_BINARY_DIR) + "/reserving_module.so";

// A signal's disposition for the life of the object.
class Disposition {
public:
    Disposition(int signal, void (*handler)(int)) : m_signal(signal)
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigaction(signal, &action, &m_old);
    }
    ~Disposition() { sigaction(m_signal, &m_old, nullptr); }
    Disposition(const Disposition&) = delete;
    Disposition& operator=(const Disposition&) = delete;

private:
    int m_signal;
    struct sigaction m_old {};
};

// A crash handler that ends the process well: in a child (as one made by
// fork inherits it). In this process a crash goes on to end it, so that a
// module loaded here that crashes fails the test rather than ending it well.
const pid_t kTestProcess = getpid();
void exitWell(int)
{
    if (getpid() != kTestProcess) _exit(0);
    signal(SIGSEGV, SIG_DFL);
}

// The child forked at the trial's start, and the pipe it waits on until the
// test closes its writing end.
pid_t g_childForkedInTrial = -1;
int g_childRelease[2] = {-1, -1};

void forkAtTrialStart(dtmframe::load_steps::Step step, const std::filesystem::path&)
{
    if (step != dtmframe::load_steps::Step::Started || g_childForkedInTrial > 0) return;
    g_childForkedInTrial = fork();
    if (g_childForkedInTrial == 0) {
        close(g_childRelease[1]);
        char nothing = 0;
        while (read(g_childRelease[0], &nothing, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
}

// While one lives, an exit of this program (a module loaded here that exits)
// fails it: otherwise it would end with the test's status unknown, 0 at that.
class ExitFails {
public:
    ExitFails()
    {
        static const bool registered = std::atexit([] {
            if (s_active) {
                static const char said[] = "a module loaded by the test ended the test program\n";
                std::ignore = write(STDERR_FILENO, said, sizeof said - 1);
                _exit(1);
            }
        }) == 0;
        EXPECT_TRUE(registered);
        s_active = true;
    }
    ~ExitFails() { s_active = false; }
    ExitFails(const ExitFails&) = delete;
    ExitFails& operator=(const ExitFails&) = delete;

private:
    static inline std::atomic<bool> s_active{false};
};

// A host thread that reaps every child as it ends (waitpid(-1)), looking
// every millisecond, so that a child left running does not hold it.
struct Reaper {
    std::atomic<bool> stop{false};
    std::thread thread{[this] {
        while (!stop)
            if (waitpid(-1, nullptr, WNOHANG) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }};
    ~Reaper()
    {
        stop = true;
        thread.join();
    }
};

// A load of a module in a child process of the test's, while the test goes on.
class LoadInChild {
public:
    LoadInChild(const std::string& module, const dtmframe::TrialSettings& settings)
    {
        if (pipe2(m_said, O_CLOEXEC) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            const std::string message = loadError(module, settings);
            _exit(write(m_said[1], message.data(), message.size()) == ssize_t(message.size()) ? 0 : 1);
        }
        close(m_said[1]);
    }
    ~LoadInChild()
    {
        if (m_pid > 0 && kill(m_pid, SIGKILL) == 0) waitpid(m_pid, nullptr, 0);
        close(m_said[0]);
    }
    LoadInChild(const LoadInChild&) = delete;
    LoadInChild& operator=(const LoadInChild&) = delete;

    // The refusal's message, or "loaded"; where it has not answered within
    // bound, it is killed, and the answer says so.
    std::string answer(std::chrono::seconds bound)
    {
        if (m_pid <= 0) return "the load was not started";
        const auto deadline = std::chrono::steady_clock::now() + bound;
        std::string said;
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd answer{m_said[0], POLLIN, 0};
            if (left.count() <= 0 || (poll(&answer, 1, int(left.count())) == 0)) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
                return said + "[the load did not answer within " + std::to_string(bound.count()) + " s]";
            }
            char buffer[512];
            const ssize_t got = read(m_said[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            said.append(buffer, std::size_t(got));
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : said + "[the load's process did not end well]";
    }

private:
    pid_t m_pid = -1;
    int m_said[2] = {-1, -1};
};

// A way a host may be set up.
struct Host {
    const char* what;
    std::function<std::shared_ptr<void>()> setUp;  // undone when the answer is dropped
    int loads = 1;                                  // how often a test loads in it
};

}  // namespace

// What a host may have set up when it loads a module: signals ignored,
// handled or blocked, a thread loading and unloading libraries meanwhile.
// The trial starts a fresh program, so none of it reaches the trial: a
// sound module loads, and a module that crashes when it is loaded, when its
// item is calculated, in an answer of its information object, or when the
// program ends after unloading it, is refused.
TEST(TrialLoad, WhateverTheHostSetUpASoundModuleLoadsAndACrashIsRefused)
{
    const Host hosts[] = {
        {"as it starts", [] { return nullptr; }},
        {"ignoring SIGCHLD", [] { return std::make_shared<Disposition>(SIGCHLD, SIG_IGN); }},
        {"ignoring SIGSEGV and SIGPIPE",
         [] {
             return std::make_shared<std::pair<Disposition, Disposition>>(std::piecewise_construct, std::tuple(SIGSEGV, SIG_IGN),
                                                                          std::tuple(SIGPIPE, SIG_IGN));
         }},
        {"with a crash handler that exits with 0", [] { return std::make_shared<Disposition>(SIGSEGV, exitWell); }},
        {"blocking every signal",
         [] {
             sigset_t every, old;
             sigfillset(&every);
             pthread_sigmask(SIG_SETMASK, &every, &old);
             return std::shared_ptr<void>(nullptr, [old](void*) { pthread_sigmask(SIG_SETMASK, &old, nullptr); });
         }},
        // A system library, and one with static objects that register their
        // destructors when it is loaded and run them when it is unloaded.
        {"with a thread loading and unloading libraries",
         [] {
             struct Loader {
                 std::atomic<bool> stop{false};
                 std::thread thread{[this] {
                     for (int turn = 0; !stop; ++turn) {
                         const std::string library = turn % 2 ? kThrowingModule : "libresolv.so.2";
                         if (void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) dlclose(handle);
                         // Hundreds of turns during each load still, not a core's worth.
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     }
                 }};
                 ~Loader()
                 {
                     stop = true;
                     thread.join();
                 }
             };
             return std::make_shared<Loader>();
         },
         10},
    };
    for (const Host& host : hosts) {
        const std::shared_ptr<void> setUp = host.setUp();
        for (int round = 0; round < host.loads; ++round) {
            const UntriedCopy sound(kFixtureModule, "sound");
            EXPECT_EQ(loadError(sound.path()), "loaded") << host.what;
        }
        for (const std::string& module : {kCrashingModule, kItemCrashingModule, kInformationCrashingModule, kExitHandlerModule}) {
            const std::string message = loadError(module);
            EXPECT_EQ(message.rfind("cannot load module '" + module + "': damaged module: trying it in a separate process ended", 0),
                      0u)
                << host.what << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << host.what << ": " << message;
        }
    }
}

// Only a crash is damage: a module whose item throws loads, as a host sees
// the exception and goes on.
TEST(TrialLoad, AnExceptionOfTheModuleIsNoDamage)
{
    EXPECT_EQ(loadError(kThrowingModule), "loaded");
}

// A module whose loading never ends is refused by the limit it meets: one
// that spins by the CPU time it used (also one that ignores the warning at
// its soft limit and is killed at the hard one), with no time limit that a
// busy machine could reach first, one that allocates without end by its
// memory limit, whether it allocates or maps memory and touches it (a
// sanitized worker, which no limit of address space holds, by what it
// holds resident; a missing limit lets it reach its own cap and end with
// exit code 9), one that blocks by the time limit; its trial gone with
// everything it started. A process killed counts as gone: the frame kills
// the trial program once it has answered, and where the program is
// sanitized, the leak checker's helper process that its exit started is
// killed with it (by the signal it asked for at its parent's death) and
// may end a moment later on a busy machine.
TEST(TrialLoad, AModuleThatNeverLoadsIsRefusedByItsLimitAndLeavesNoProcess)
{
    struct Case {
        const std::string& module;
        dtmframe::TrialSettings settings;
        std::string cause;
    };
    const Case cases[] = {
        {kHangingModule, {.program = {}, .cpuLimit = std::chrono::seconds(30), .timeLimit = std::chrono::seconds(2)},
         "trying it in a separate process did not end within 2 s"},
        {kSpinningModule, {.program = {}, .cpuLimit = std::chrono::seconds(1), .timeLimit = std::chrono::milliseconds::max()},
         "trying it in a separate process used more than 1 s of CPU time"},
        {kIgnoringSpinningModule,
         {.program = {}, .cpuLimit = std::chrono::seconds(1), .timeLimit = std::chrono::milliseconds::max()},
         "trying it in a separate process used more than 1 s of CPU time"},
        {kAllocatingModule,
         {.program = {}, .cpuLimit = std::chrono::seconds(30), .memoryLimitMiB = 64, .timeLimit = std::chrono::milliseconds::max()},
         "trying it in a separate process needed more than 64 MiB of memory"},
        {kTouchingModule,
         {.program = {}, .cpuLimit = std::chrono::seconds(30), .memoryLimitMiB = 64, .timeLimit = std::chrono::milliseconds::max()},
         "trying it in a separate process needed more than 64 MiB of memory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadError(c.module, c.settings), "cannot load module '" + c.module + "': " + c.cause);
        const pid_t child = waitpid(-1, nullptr, WNOHANG);
        const int cause = errno;
        EXPECT_EQ(child, -1);
        EXPECT_EQ(cause, ECHILD);
        EXPECT_TRUE(test_support::runningWith(c.module + '\0' + std::to_string(getpid()) + '\0').empty())
            << c.module << ": its trial still runs";
    }
}

// Under a host's hard limit of address space or of data lower than the
// limit asked (ulimit -v, ulimit -d), which the trial program inherits, a
// module that maps memory without end is refused naming that limit.
TEST(TrialLoad, UnderTheHostsLowerHardLimitAModuleWithoutEndIsRefusedNamingIt)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program cannot run under a limit of address space or data";
#endif
    struct Case {
        int resource;
        const char* field;
        const char* named;
    };
    const Case cases[] = {
        {RLIMIT_AS, "VmSize", "address space (ulimit -v)"},
        {RLIMIT_DATA, "VmData", "data (ulimit -d)"},
    };
    for (const Case& c : cases) {
        const std::uint64_t limitMiB = frame_test::roomAboveOwn(c.field);
        int said[2];
        ASSERT_EQ(pipe(said), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(said[0]);
            const rlimit lowered{rlim_t(limitMiB) << 20, rlim_t(limitMiB) << 20};
            std::string message = "cannot lower the limit";
            if (setrlimit(c.resource, &lowered) == 0)
                message = loadError(kReservingModule, {.program = {}, .memoryLimitMiB = limitMiB + 1});
            _exit(write(said[1], message.data(), message.size()) == ssize_t(message.size()) ? 0 : 1);
        }
        close(said[1]);
        const std::string message = frame_test::readToEnd(said[0]);
        waitpid(child, nullptr, 0);
        EXPECT_EQ(message, "cannot load module '" + kReservingModule + "': trying it in a separate process needed more than " +
                               std::to_string(limitMiB) + " MiB of memory, the host's hard limit of " + c.named)
            << c.field;
    }
}

// Each way the module ends its trial early has its own cause, the same
// whether or not the host ignores SIGCHLD: an exit in its initialisation,
// in an item's calculation or in an information answer (exit handlers run,
// with 0 as well), a crash after it wrote the answers that the trial waits
// for, and an exit code other than 0 at the end after it was done.
TEST(TrialLoad, ATrialEndedEarlyIsRefusedWithHowItEnded)
{
    struct Case {
        const std::string& module;
        std::string cause;
    };
    const Case cases[] = {
        {kAbortingModule, "ended by signal 6 (Aborted)"},
        {kExitingModule, "ended with exit code 3 before it was done"},
        {kExitZeroModule, "ended with exit code 0 before it was done"},
        {kItemExitingModule, "ended with exit code 0 before it was done"},
        {kInformationExitingModule, "ended with exit code 0 before it was done"},
        {kForgingModule, "ended by signal 6 (Aborted)"},
        {kLateExitingModule, "ended with exit code 4"},
    };
    const ExitFails exitFails;
    for (const bool ignoreChildren : {false, true}) {
        std::optional<Disposition> ignored;
        if (ignoreChildren) ignored.emplace(SIGCHLD, SIG_IGN);
        for (const Case& c : cases)
            EXPECT_EQ(loadError(c.module),
                      "cannot load module '" + c.module + "': damaged module: trying it in a separate process " + c.cause)
                << (ignoreChildren ? "SIGCHLD ignored" : "SIGCHLD as it starts");
    }
}

// A process the module starts when it is loaded ends with its trial, also
// one in a session of its own. One still running once the worker has ended,
// which a host would keep, refuses the module, unless the module's own end
// is refused first (an abort); one that has ended by then is only reaped,
// and the module loads.
TEST(TrialLoad, WhatTheModuleStartsEndsWithItsTrial)
{
    struct Case {
        bool session;
        bool abort;
        bool ended;
        std::string cause;  // empty: it loads
    };
    const std::string left = "trying it in a separate process left a process running, which the trial ended";
    const std::string aborted = "damaged module: trying it in a separate process ended by signal 6 (Aborted)";
    const Case cases[] = {
        {false, false, false, left}, {true, false, false, left}, {false, true, false, aborted},
        {true, true, false, aborted}, {false, false, true, ""},
    };
    const std::filesystem::path pidFile =
        std::filesystem::temp_directory_path() / ("trial-fork-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.ended ? "ended at once" : c.session ? "in a session of its own" : "in the module's group") +
            (c.abort ? ", the module aborting" : "");
        std::filesystem::remove(pidFile);
        setenv("DTM_FORK_PID_FILE", pidFile.c_str(), 1);
        if (c.session) setenv("DTM_FORK_SESSION", "1", 1);
        if (c.abort) setenv("DTM_FORK_ABORT", "1", 1);
        if (c.ended) setenv("DTM_FORK_ENDED", "1", 1);
        const UntriedCopy module(kForkingModule, "forking");
        const std::string message = loadError(module.path());
        for (const char* variable : {"DTM_FORK_PID_FILE", "DTM_FORK_SESSION", "DTM_FORK_ABORT", "DTM_FORK_ENDED"})
            unsetenv(variable);
        EXPECT_EQ(message, c.cause.empty() ? "loaded" : "cannot load module '" + module.path() + "': " + c.cause) << what;
        pid_t child = 0;
        std::ifstream(pidFile) >> child;
        ASSERT_GT(child, 0) << what << ": the module started no process";
        EXPECT_EQ(kill(child, 0), -1) << what << ": process " << child << " outlived the trial";
        if (kill(child, 0) == 0) kill(child, SIGKILL);
    }
    std::filesystem::remove(pidFile);
}

// A module whose child traces its worker: the kernel tells the worker's end
// to that tracer first, which holds it from the trial program until it lets
// it go or ends. The trial program ends the tracer once the worker has
// ended, so that the end reaches it, and refuses the module as one that
// left a process running (not as one that did not end within its time
// limit of 3 s): also where the tracer is in a session of its own, forked
// twice. One that keeps the worker stopped is ended at the time limit, as
// the worker is. The tracer ends with its trial: its lock on the file it
// holds is let go. A sanitized worker's leak check cannot run under a
// tracer, and is off here.
TEST(TrialLoad, AModuleWhoseChildTracesItsWorkerIsRefusedAndTheTracerEnded)
{
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const test_support::ScopedVariable noLeakCheck(
        "ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + (sanitizer ? ":" : "") + "detect_leaks=0").c_str());
    const std::filesystem::path traceFile =
        std::filesystem::temp_directory_path() / ("trial-tracer-" + std::to_string(getpid()));
    struct Case {
        const char* what;
        bool session;
        bool stops;
        std::string cause;
    };
    const Case cases[] = {
        {"a tracer that is the worker's child", false, false,
         "trying it in a separate process left a process running, which the trial ended"},
        {"a tracer in a session of its own", true, false,
         "trying it in a separate process left a process running, which the trial ended"},
        {"a tracer that keeps the worker stopped", false, true, "trying it in a separate process did not end within 3 s"},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        std::filesystem::remove(traceFile);
        const test_support::ScopedVariable file("DTM_TRACE_FILE", traceFile.c_str());
        const test_support::ScopedVariable session("DTM_TRACE_SESSION", c.session ? "1" : nullptr);
        const test_support::ScopedVariable stops("DTM_TRACE_STOP", c.stops ? "1" : nullptr);
        const UntriedCopy module(kForkingModule, "traced");
        LoadInChild load(module.path(), {.program = {}, .timeLimit = std::chrono::seconds(3)});
        const std::string message = load.answer(std::chrono::seconds(60));
        std::string tracer;
        std::ifstream(traceFile) >> tracer;
        if (tracer == "refused") GTEST_SKIP() << "this system lets no process trace its parent";
        EXPECT_EQ(message, "cannot load module '" + module.path() + "': " + c.cause) << what;
        ASSERT_FALSE(tracer.empty()) << what << ": the module started no tracer";
        const posixio::FileDescriptor held(open(traceFile.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(held.valid()) << what;
        const bool gone = flock(held.get(), LOCK_EX | LOCK_NB) == 0;
        EXPECT_TRUE(gone) << what << ": the tracer " << tracer << " outlived the trial";
        if (!gone) kill(std::stoi(tracer), SIGKILL);
    }
    std::filesystem::remove(traceFile);
}

// A tracer outside the trial, which the trial program cannot end, holds the
// worker's end from it, or the end of a process the worker left: the
// module is refused at the time limit of 3 s (the host's own bound, 30 s
// later, is not met), as one whose trial left a process the trial could
// not end or reap.
TEST(TrialLoad, AnEndHeldByATracerOutsideTheTrialIsRefusedAtItsTimeLimit)
{
    const std::string prefix = std::filesystem::temp_directory_path() / ("trial-outside-" + std::to_string(getpid()));
    const std::string traceFile = prefix + "-pid";
    const std::string goFile = prefix + "-go";
    for (const bool child : {false, true}) {
        const std::string what = child ? "a process the worker left, traced" : "the worker, traced";
        for (const std::string& path : {traceFile, goFile}) std::filesystem::remove(path);
        const test_support::ScopedVariable file("DTM_TRACE_FILE", traceFile.c_str());
        const test_support::ScopedVariable outside("DTM_TRACE_OUTSIDE", goFile.c_str());
        const test_support::ScopedVariable ofChild("DTM_TRACE_CHILD", child ? "1" : nullptr);
        const frame_test::OutsideTracer tracer;
        const UntriedCopy module(kForkingModule, "traced-outside");
        LoadInChild load(module.path(), {.program = {}, .timeLimit = std::chrono::seconds(3)});
        pid_t traced = 0;
        for (int look = 0; look < 6000 && traced <= 0; ++look) {
            std::ifstream(traceFile) >> traced;
            if (traced <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GT(traced, 0) << what << ": no pid to trace given within 60 s";
        if (!tracer.trace(traced)) GTEST_SKIP() << "this system lets no process trace one that is not its descendant";
        std::ofstream{goFile};
        EXPECT_EQ(load.answer(std::chrono::seconds(60)),
                  "cannot load module '" + module.path() +
                      "': trying it in a separate process left a process that the trial could not end or reap: one "
                      "traced by a process outside the trial, or held by the system")
            << what;
    }
    for (const std::string& path : {traceFile, goFile}) std::filesystem::remove(path);
}

// Without a trial program, with one that answers nothing, that the loader
// cannot start, or that says it started but ends badly before its verdict,
// the module is refused with the cause in one line.
TEST(TrialLoad, WithoutAWorkingTrialProgramTheModuleIsRefused)
{
    const UntriedCopy module(kFixtureModule, "untried");
    const ScriptedProgram startsAndFails(kFixtureModule, "starts-and-fails");
    startsAndFails.write("printf 'started\\n' >&3\nexit 1\n");
    const std::string unstartable = TVQ_BINARY_DIR "/unstartable_program";
    struct Case {
        const char* what;
        dtmframe::TrialSettings settings;
        const char* variable;
        std::string cause;
    };
    const Case cases[] = {
        {"a program named that is not there", {.program = "/nonexistent/dtmframe-trial"}, nullptr,
         "no trial program to try it in (looked for /nonexistent/dtmframe-trial)"},
        {"a program named by the environment that is not there", {}, "/nonexistent/trial",
         "no trial program to try it in (looked for /nonexistent/trial, named by DTMFRAME_TRIAL)"},
        {"a program that answers nothing", {.program = "/usr/bin/true"}, nullptr,
         "cannot try it: the trial program /usr/bin/true ended with exit code 0 before it started"},
        {"a program that the loader cannot start", {.program = unstartable}, nullptr,
         "cannot try it: the trial program " + unstartable + " ended with exit code 127 before it started: " +
             unstartable + ": error while loading shared libraries: unfound_library.so: cannot open shared object file: "
                           "No such file or directory"},
        {"a program that says it started and ends with exit code 1", {.program = startsAndFails.path()}, nullptr,
         "damaged module: trying it in a separate process ended with exit code 1 before it was done"},
        {"a file that is no program", {.program = TVQ_SOURCE_DIR "/README.md"}, nullptr,
         "no trial program to try it in (looked for " TVQ_SOURCE_DIR "/README.md)"},
    };
    for (const Case& c : cases) {
        if (c.variable) setenv("DTMFRAME_TRIAL", c.variable, 1);
        EXPECT_EQ(loadError(module.path(), c.settings), "cannot load module '" + module.path() + "': " + c.cause) << c.what;
        unsetenv("DTMFRAME_TRIAL");
    }
}

// A trial that passed is remembered for the file as it is: loading the same
// file again needs no trial, a new file does.
TEST(TrialLoad, APassedTrialIsRememberedForTheFileUnchanged)
{
    // A file changed in the last seconds is tried every time.
    struct stat status {};
    ASSERT_EQ(stat(kFixtureModule.c_str(), &status), 0);
    const auto age = std::chrono::seconds(time(nullptr) - std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec));
    if (age < std::chrono::seconds(3)) std::this_thread::sleep_for(std::chrono::seconds(3) - age);

    const dtmframe::TrialSettings untriable{.program = "/nonexistent/dtmframe-trial"};
    ASSERT_EQ(loadError(kFixtureModule), "loaded");
    EXPECT_EQ(loadError(kFixtureModule, untriable), "loaded");
    const UntriedCopy copy(kFixtureModule, "copy");
    EXPECT_NE(loadError(copy.path(), untriable), "loaded");
}

// A child that a thread of the host forks while a trial runs holds the
// writing ends of the trial program's pipes as long as it lives (here it is
// forked where the host still holds them, and lives until the load has
// returned): the answer is read until the trial program has ended, not
// until every writing end is closed, or the load would never return, and
// the trial program is reaped. With
// the kernel's process descriptors or without, SIGCHLD as it starts or
// ignored.
TEST(TrialLoad, AChildTheHostForksDuringTheTrialHoldsNothingUp)
{
    struct Case {
        const char* what;
        bool processDescriptors;
        bool ignoreChildren;
    };
    const Case cases[] = {
        {"waiting on a process descriptor", true, false},
        {"looking at its end", false, false},
        {"waiting on a process descriptor, SIGCHLD ignored", true, true},
        {"looking at its end, SIGCHLD ignored", false, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(pipe2(g_childRelease, O_CLOEXEC), 0);
        g_childForkedInTrial = -1;
        dtmframe::trial::g_processDescriptors = c.processDescriptors;
        std::optional<Disposition> ignored;
        if (c.ignoreChildren) ignored.emplace(SIGCHLD, SIG_IGN);
        const UntriedCopy sound(kFixtureModule, "forking-host");
        dtmframe::load_steps::g_between = forkAtTrialStart;
        const std::string message = loadError(sound.path());
        dtmframe::load_steps::g_between = nullptr;
        dtmframe::trial::g_processDescriptors = true;
        EXPECT_EQ(message, "loaded") << c.what;
        ASSERT_GT(g_childForkedInTrial, 0) << c.what;
        EXPECT_EQ(kill(g_childForkedInTrial, 0), 0) << c.what << ": the child ended before it was released";
        close(g_childRelease[1]);
        while (waitpid(g_childForkedInTrial, nullptr, 0) < 0 && errno == EINTR) {
        }
        close(g_childRelease[0]);
        // The trial program was reaped: no child is left.
        const pid_t left = waitpid(-1, nullptr, WNOHANG | __WALL);
        EXPECT_TRUE(left == -1 && errno == ECHILD) << c.what << ": a child left unreaped: " << left;
    }
}

// A host thread that reaps every child (waitpid(-1)), or SIGCHLD ignored,
// may take the trial program's end (a program runs with SIGCHLD as its exit
// signal); where it ends by itself or is ended at the host's deadline, and
// the host has not taken it, it is reaped through its descriptor: a sound
// module loads, and one that hangs is refused, its trial gone.
TEST(TrialLoad, WhateverTheHostReapsTheTrialEndsAndLeavesNothing)
{
    const Host hosts[] = {
        {"with a thread reaping every child", [] { return std::make_shared<Reaper>(); }},
        {"ignoring SIGCHLD", [] { return std::make_shared<Disposition>(SIGCHLD, SIG_IGN); }},
    };
    const dtmframe::TrialSettings hangingSettings{.program = {}, .cpuLimit = std::chrono::seconds(30),
                                                  .timeLimit = std::chrono::seconds(2)};
    for (const Host& host : hosts) {
        const std::shared_ptr<void> setUp = host.setUp();
        for (const bool hanging : {false, true}) {
            const std::string what = std::string(host.what) + (hanging ? ", a module that hangs" : ", a sound module");
            const UntriedCopy module(hanging ? kHangingModule : kFixtureModule, "reaped");
            EXPECT_EQ(loadError(module.path(), hanging ? hangingSettings : dtmframe::TrialSettings{}),
                      hanging ? "cannot load module '" + module.path() +
                                    "': trying it in a separate process did not end within 2 s"
                              : "loaded")
                << what;
            EXPECT_TRUE(test_support::runningWith(module.path() + '\0' + std::to_string(getpid()) + '\0').empty())
                << what << ": its trial still runs";
        }
    }
}

// What the load does to the trial program reaches it alone, through its
// process descriptor: in a host that a signal sent by a number ends,
// whether it reaps every child or ignores SIGCHLD or neither, a trial
// program that passes and waits to be ended,
// and one that answers too much and runs on, are ended, and what they
// started is not the host's to end; where it is spawned (as where the
// kernel refuses CLONE_PIDFD), no descriptor names it surely, and nothing
// is signalled.
TEST(TrialLoad, TheTrialProgramAloneIsSignalledThroughItsDescriptor)
{
    const Host hosts[] = {
        {"as it starts", [] { return nullptr; }},
        {"with a thread reaping every child", [] { return std::make_shared<Reaper>(); }},
        {"ignoring SIGCHLD", [] { return std::make_shared<Disposition>(SIGCHLD, SIG_IGN); }},
    };
    const std::filesystem::path pidFile =
        std::filesystem::temp_directory_path() / ("trial-by-number-" + std::to_string(getpid()));
    const std::string pids = "echo $$ >>" + pidFile.string() + "; sleep 1000 & echo $! >>" + pidFile.string() + ";";
    struct Case {
        const char* what;
        std::string script;
        std::string cause;  // with PROGRAM for the program's path; empty: it loads
    };
    const Case cases[] = {
        {"passing and waiting to be ended", pids + " printf 'started\\npassed\\n' >&3; wait", ""},
        {"answering too much and running on", pids + " printf 'started\\n%0100d\\n' 0 >&3; wait",
         "cannot try it: the trial program PROGRAM answered no single verdict"},
    };
    for (const bool spawned : {false, true})
        for (const Host& host : hosts)
            for (const Case& c : cases) {
                const std::string what = std::string(host.what) + ", a trial program " + c.what +
                                         (spawned ? ", spawned" : "");
                std::filesystem::remove(pidFile);
                const UntriedCopy module(kFixtureModule, "by-number");
                const ScriptedProgram program(kFixtureModule, "by-number-program");
                program.write(c.script + "\n");
                std::string cause = c.cause;
                if (const std::size_t at = cause.find("PROGRAM"); at != std::string::npos) cause.replace(at, 7, program.path());
                int said[2];
                ASSERT_EQ(pipe(said), 0);
                const pid_t child = fork();
                if (child == 0) {
                    close(said[0]);
                    std::string message = "no filter";
                    if (frame_test::refuseSignalsByNumber()) {
                        dtmframe::trial::g_processDescriptors = !spawned;
                        const std::shared_ptr<void> setUp = host.setUp();
                        message = loadError(module.path(), {.program = program.path()});
                    }
                    _exit(write(said[1], message.data(), message.size()) == ssize_t(message.size()) ? 0 : 1);
                }
                close(said[1]);
                const std::string message = frame_test::readToEnd(said[0]);
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << what << ": " << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "exited");
                EXPECT_EQ(message, cause.empty() ? "loaded" : "cannot load module '" + module.path() + "': " + cause) << what;
                std::ifstream started(pidFile);
                pid_t trial = 0, left = 0;
                started >> trial >> left;
                ASSERT_GT(trial, 0) << what;
                ASSERT_GT(left, 0) << what;
                const bool trialEnded = test_support::killed(trial);
                EXPECT_EQ(trialEnded, !spawned) << what << ": the trial program";
                EXPECT_EQ(kill(left, 0), 0) << what << ": what it started was signalled";
                for (const pid_t pid : {trial, left}) kill(pid, SIGKILL);
            }
    std::filesystem::remove(pidFile);
}

// The host's own deadline, the trial's time limit and a grace for the
// verdict, ends a trial program that never ends by itself: the module is
// refused as one that blocks, and the program is killed, not what it
// started. The stand-in would say that the module passed, and end, long
// after that deadline (31 s here), so a load that misses it loads.
TEST(TrialLoad, ATrialProgramThatNeverEndsIsEndedAtTheHostsDeadline)
{
    const UntriedCopy module(kFixtureModule, "host-deadline");
    const ScriptedProgram program(kFixtureModule, "never-ending");
    const std::filesystem::path pidFile =
        std::filesystem::temp_directory_path() / ("trial-never-ending-" + std::to_string(getpid()));
    program.write("echo $$ >" + pidFile.string() + "\nsleep 300 &\necho $! >>" + pidFile.string() +
                  "\nprintf 'started\\n' >&3\nwait\nprintf 'passed\\n' >&3\n");
    EXPECT_EQ(loadError(module.path(), {.program = program.path(), .timeLimit = std::chrono::seconds(1)}),
              "cannot load module '" + module.path() + "': trying it in a separate process did not end within 1 s");
    std::ifstream pids(pidFile);
    std::vector<pid_t> started;
    for (pid_t pid = 0; pids >> pid;) started.push_back(pid);
    std::filesystem::remove(pidFile);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_TRUE(test_support::killed(started[0])) << "the trial program outlived the load";
    EXPECT_EQ(kill(started[1], 0), 0) << "what it started was signalled";
    for (const pid_t pid : started) kill(pid, SIGKILL);
}

// A checked load starts the trial program without a copy of this process:
// a page that this thread wrote before the load takes no fault when written
// after it, where a copy made meanwhile would have left it to be copied on
// that write. The pages are kept from what else could move them meanwhile:
// huge pages, balancing between memory nodes, being swapped out.
TEST(TrialLoad, ACheckedLoadCopiesNothingOfTheHost)
{
    constexpr std::size_t kPages = 64;
    const std::size_t size = kPages * std::size_t(sysconf(_SC_PAGESIZE));
    void* const memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    const std::shared_ptr<void> unmapped(nullptr, [&](void*) { munmap(memory, size); });
    madvise(memory, size, MADV_NOHUGEPAGE);
    unsigned long firstNode = 1;
    syscall(SYS_mbind, memory, size, MPOL_PREFERRED, &firstNode, sizeof firstNode * 8, 0);
    mlock(memory, size);
    const auto write = [&] {
        for (std::size_t page = 0; page < kPages; ++page) {
            volatile char& byte = static_cast<volatile char*>(memory)[page * size / kPages];
            byte = char(byte + 1);
        }
    };
    write();
    const UntriedCopy module(kFixtureModule, "uncopied");
    EXPECT_EQ(loadError(module.path()), "loaded");
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    write();
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_LT(after.ru_minflt - before.ru_minflt, long(kPages / 4)) << "of " << kPages << " pages written";
}

// A time limit below zero is refused as such, before any trial.
TEST(TrialLoad, ANegativeTimeLimitIsRefused)
{
    const UntriedCopy module(kFixtureModule, "negative-time");
    for (const std::chrono::milliseconds limit : {std::chrono::milliseconds(-5), std::chrono::milliseconds::min()})
        EXPECT_EQ(loadError(module.path(), {.program = {}, .cpuLimit = std::chrono::seconds(30), .timeLimit = limit}),
                  "cannot load module '" + module.path() + "': cannot try it in a separate process: its time limit, " +
                      std::to_string(limit.count()) + " ms, is negative");
}
