// The numbers of the processes the frame starts: the host signals the trial
// program alone, through its descriptor, so a number another thread of the
// host reaped and the system handed on is never signalled; the trial
// program signals its own children alone, found where /proc is its own pid
// namespace's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "frame_test_support.h"
#include "load_support.h"
#include "processes/trial.h"
#include "support/processes.h"

namespace trial_numbers {

using frame_test::kFixtureModule;
using frame_test::loadError;
using frame_test::UntriedCopy;

// A host thread that reaps every child the moment it ends (waitid with
// options) and at once starts a process in a group of its own with the
// number just freed, if the system gives it that number (ns_last_pid), and
// another process in that group; it counts the processes given a number,
// and those of them or of their groups that ended (were signalled) before
// it was stopped.
class NumberTaker {
public:
    explicit NumberTaker(int options) : m_options(options), m_thread([this] { run(); }) {}
    ~NumberTaker() { stop(); }
    NumberTaker(const NumberTaker&) = delete;
    NumberTaker& operator=(const NumberTaker&) = delete;

    // Stops it, then ends and reaps the processes it started.
    void stop()
    {
        if (!m_thread.joinable()) return;
        m_stop = true;
        // A child that ends wakes it.
        if (const pid_t waker = fork(); waker == 0) _exit(0);
        m_thread.join();
        for (const pid_t taker : m_takers) kill(taker, SIGKILL);
        while (waitpid(-1, nullptr, __WALL) > 0 || errno == EINTR) {
        }
    }
    int placed() const { return m_placed; }
    int signalled() const { return m_signalled; }

    // Kills pid, a child of this process's, and waits until the thread has
    // reaped it and started a process with its number, or failed to.
    void killAndTake(pid_t pid)
    {
        std::unique_lock lock(m_mutex);
        m_taken.erase(pid);
        kill(pid, SIGKILL);
        m_changed.wait(lock, [&] { return m_taken.count(pid) != 0; });
    }

private:
    void run()
    {
        while (!m_stop) {
            siginfo_t info{};
            if (waitid(P_ALL, 0, &info, WEXITED | m_options) != 0) {
                if (errno == ECHILD) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (m_takers.erase(info.si_pid)) {
                ++m_signalled;
                continue;
            }
            if (m_ignored.erase(info.si_pid)) continue;
            if (!m_stop) take(info.si_pid);
            std::lock_guard lock(m_mutex);
            m_taken.insert(info.si_pid);
            m_changed.notify_all();
        }
    }

    void take(pid_t number)
    {
        std::ofstream(kLastPid) << number - 1 << std::flush;
        // The process and its group's other member, placed in the group
        // from here, before either runs.
        const pid_t taker = fork();
        if (taker == 0) {
            syscall(SYS_close_range, 0, ~0U, 0);
            for (;;) pause();
        }
        if (taker <= 0) return;
        setpgid(taker, taker);
        const pid_t member = fork();
        if (member == 0) {
            syscall(SYS_close_range, 0, ~0U, 0);
            for (;;) pause();
        }
        if (member > 0) setpgid(member, taker);
        std::set<pid_t>& kept = taker == number ? m_takers : m_ignored;
        kept.insert(taker);
        if (member > 0) kept.insert(member);
        if (taker == number) ++m_placed;
        else kill(-taker, SIGKILL);
    }

    static constexpr const char* kLastPid = "/proc/sys/kernel/ns_last_pid";
    const int m_options;
    std::atomic<bool> m_stop{false};
    std::set<pid_t> m_takers, m_ignored;
    std::atomic<int> m_placed{0};
    std::atomic<int> m_signalled{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<pid_t> m_taken;
    std::thread m_thread;
};

NumberTaker* g_taker = nullptr;

// "running", "killed" or "ended" as pid, a child of this process, is now;
// one that ended is reaped.
std::string stateOf(pid_t pid)
{
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG) != 0) return "gone";
    if (info.si_pid == 0) return "running";
    return info.si_code == CLD_KILLED ? "killed" : "ended";
}

// Before the frame looks at a trial program it spawned, the program is
// killed and its number handed on.
void handOnTrialProgram(pid_t pid, const std::string& program)
{
    if (program.ends_with(std::string("/") + dtmframe::trial::kProgramName)) g_taker->killAndTake(pid);
}

// How /proc is in a process namespace of a test's.
enum class Proc { Own, Outer, Empty };

// What work says, run as the first process of a process namespace of its own
// with /proc of that namespace (Own), the outer one's (Outer) or a file
// system mounted on it that holds no process (Empty), but self/exe naming
// the trial program, where its loader looks for the folder it lies in;
// "not run" where it cannot be made.
std::string inNamespace(const std::function<std::string()>& work, Proc proc = Proc::Own)
{
    int said[2];
    if (pipe(said) != 0) return "not run: no pipe";
    const pid_t outer = fork();
    if (outer == 0) {
        close(said[0]);
        if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) _exit(1);
        const pid_t first = fork();
        if (first == 0) {
            std::string answer = "not run: no /proc as asked";
            const bool mounted = mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                 (proc == Proc::Outer ||
                                  (proc == Proc::Own ? mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr)
                                                     : mount("tmpfs", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr)) == 0);
            const std::string program = std::string(TVQ_BINARY_DIR) + "/" + dtmframe::trial::kProgramName;
            const bool made = proc != Proc::Empty ||
                              (mkdir("/proc/self", 0755) == 0 && symlink(program.c_str(), "/proc/self/exe") == 0);
            if (mounted && made) answer = work();
            _exit(write(said[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 1);
        }
        int status = 0;
        while (first > 0 && waitpid(first, &status, 0) < 0 && errno == EINTR) {
        }
        _exit(first > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    close(said[1]);
    std::string answer = frame_test::readToEnd(said[0]);
    int status = 0;
    while (outer > 0 && waitpid(outer, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += " [the namespace's process did not end well]";
    return answer;
}

// The number in the namespace of /proc of the process of this process's
// pid namespace whose own number is pid; 0 where none is found.
pid_t numberInProc(pid_t pid)
{
    const auto link = [](const std::string& path) {
        std::error_code failed;
        return std::filesystem::read_symlink(path, failed).string();
    };
    const std::string own = link("/proc/self/ns/pid");
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos || link(entry.path() / "ns/pid") != own) continue;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("NSpid:", 0) == 0 && line.ends_with("\t" + std::to_string(pid))) return pid_t(std::stoi(name));
    }
    return 0;
}

}  // namespace trial_numbers

// As root, in a process namespace of its own, a host thread reaps every
// child the moment it ends and starts a process in a group of its own with
// the number just freed, and another in that group: over ten loads of a
// sound module (more, until one such process was started), none of those
// processes is signalled, whether the host reaps with __WALL as well, and
// whether the trial program is spawned (held by no descriptor, looked at by
// its number), also where it is reaped and its number handed on before the
// frame looks at it (the module is refused then: its trial program is
// gone). In each case some such process was started (else it tried
// nothing); what each tried is printed.
TEST(TrialNumbers, ANumberTheHostReapedAndHandedOnIsNeverSignalled)
{
    if (geteuid() != 0) GTEST_SKIP() << "a process namespace of its own and its ns_last_pid need root";
    using namespace trial_numbers;
    struct Case {
        const char* what;
        int options;          // the host's wait
        bool spawned;         // the trial program started with posix_spawn
        bool handedOnBefore;  // reaped and handed on before the frame looks at it
    };
    const Case cases[] = {
        {"a host waiting for any child", 0, false, false},
        {"a host waiting for any child with __WALL", __WALL, false, false},
        {"a host waiting for any child, the trial program spawned", 0, true, false},
        {"a host waiting for any child, the trial program spawned and handed on before the frame looks at it", 0, true, true},
    };
    // Ten loads, and more until a process was given a number (the frame may
    // reap the trial program first, on a busy machine many times over).
    constexpr int kLoads = 10;
    constexpr int kMostLoads = 200;
    // Its copies named by this process, as the namespace's first is 1 in each.
    const std::string copies = "numbers-" + std::to_string(getpid());
    for (const Case& c : cases) {
        // "LOADS LOADED GONE GIVEN SIGNALLED OTHER": the loads, those that
        // loaded, those refused as their trial program was gone, the
        // processes given a number, those signalled, and another refusal.
        const std::string said = inNamespace([&] {
            dtmframe::trial::g_processDescriptors = !c.spawned;
            NumberTaker taker(c.options);
            g_taker = &taker;
            if (c.handedOnBefore) dtmframe::trial::g_spawned = handOnTrialProgram;
            int loads = 0, loaded = 0, gone = 0;
            std::string other;
            for (; (loads < kLoads || taker.placed() == 0) && loads < kMostLoads && taker.signalled() == 0; ++loads) {
                const UntriedCopy module(kFixtureModule, copies);
                const std::string message = loadError(module.path());
                if (message == "loaded") ++loaded;
                else if (message.ends_with(" ended before it started") || message.ends_with(" ended before it was done"))
                    ++gone;
                else other = message;
            }
            dtmframe::trial::g_spawned = nullptr;
            taker.stop();
            return std::to_string(loads) + " " + std::to_string(loaded) + " " + std::to_string(gone) + " " +
                   std::to_string(taker.placed()) + " " + std::to_string(taker.signalled()) + " " + other;
        });
        ASSERT_EQ(said.rfind("not run", 0), std::string::npos) << c.what << ": " << said;
        std::cout << c.what << ": " << said << std::endl;
        std::istringstream counts(said);
        int loads = -1, loaded = -1, gone = -1, given = -1, signalled = -1;
        counts >> loads >> loaded >> gone >> given >> signalled;
        EXPECT_EQ(signalled, 0) << c.what << ": " << said;
        EXPECT_GT(given, 0) << c.what << ": " << said;
        // Handed on before, its trial program is gone, or answered first on
        // a busy machine.
        EXPECT_EQ(c.handedOnBefore ? gone + loaded : loaded, loads) << c.what << ": " << said;
    }
}

// As root, in a process namespace of its own whose /proc is the outer
// namespace's, or a file system that holds no process: a module whose load leaves a
// process in a session of its own is refused in one line, as the trial
// program cannot find what is left, and a process placed on the number in
// this namespace that equals the left one's in the outer namespace (which
// the outer /proc names it by) lives. With /proc of its own, what is left
// is ended and the module is refused as one that left a process running.
TEST(TrialNumbers, WhereProcIsNotTheNamespacesALeftProcessIsRefusedAndNothingElseSignalled)
{
    if (geteuid() != 0) GTEST_SKIP() << "a process namespace of its own and its ns_last_pid need root";
    using namespace trial_numbers;
    const std::string kForkingModule = std::string(TVQ_BINARY_DIR) + "/frame_forking_module.so";
    struct Case {
        const char* what;
        Proc proc;
        bool refused;
    };
    const Case cases[] = {
        {"/proc of the outer namespace", Proc::Outer, true},
        {"a file system on /proc that holds no process", Proc::Empty, true},
        {"/proc of its own", Proc::Own, false},
    };
    const std::filesystem::path files = std::filesystem::temp_directory_path() / ("trial-left-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        std::filesystem::remove_all(files);
        std::filesystem::create_directories(files);
        const UntriedCopy module(kForkingModule, "left-" + std::to_string(getpid()));
        // "MESSAGE|LEFT|STRANGER": the load's message, whether the process
        // the module left still runs, and whether the stranger does.
        const std::string said = inNamespace(
            [&] {
                setenv("DTM_FORK_PID_FILE", (files / "pid").c_str(), 1);
                setenv("DTM_FORK_SESSION", "1", 1);
                setenv("DTM_FORK_WAIT_FILE", (files / "go").c_str(), 1);
                std::string message;
                std::atomic<bool> loaded{false};
                std::thread load([&] {
                    message = loadError(module.path());
                    loaded = true;
                });
                pid_t left = 0;
                while (!loaded && left == 0) {
                    std::ifstream(files / "pid") >> left;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (left == 0) {
                    load.join();
                    return "not run: the module left nothing: " + message;
                }
                // The stranger, on the number the left one has in /proc.
                pid_t stranger = 0;
                std::string why;
                if (c.proc == Proc::Outer) {
                    const pid_t shown = numberInProc(left);
                    std::ofstream("/proc/sys/kernel/ns_last_pid") << shown - 1 << std::flush;
                    stranger = fork();
                    if (stranger == 0) {
                        syscall(SYS_close_range, 0, ~0U, 0);
                        for (;;) pause();
                    }
                    if (shown <= 1 || stranger != shown) why = "not run: no stranger on " + std::to_string(shown);
                }
                std::ofstream(files / "go") << "";
                load.join();
                const bool strangerRuns = stranger > 0 && stateOf(stranger) == "running";
                return why.empty() ? message + "|" + (kill(left, 0) == 0 ? "runs" : "gone") + "|" +
                                         (stranger > 0 ? strangerRuns ? "lives" : "signalled" : "none")
                                   : why;
            },
            c.proc);
        const std::string refusal = "cannot load module '" + module.path() +
                                    "': trying it in a separate process left processes that the trial cannot end: /proc "
                                    "is not its pid namespace's or cannot be read";
        const std::string ended = "cannot load module '" + module.path() +
                                  "': trying it in a separate process left a process running, which the trial ended";
        EXPECT_EQ(said, c.refused ? refusal + "|runs|" + (c.proc == Proc::Outer ? "lives" : "none") : ended + "|gone|none")
            << c.what;
    }
    std::filesystem::remove_all(files);
}
