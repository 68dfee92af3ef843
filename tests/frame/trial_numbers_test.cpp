// The numbers of the processes the frame starts: it signals a process only
// while its number is surely still that process's, so a number another
// thread of the host reaped and the system handed on is never signalled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "frame_test_support.h"
#include "load_support.h"
#include "processes/trial.h"
#include "processes/trial_descendants.h"
#include "signal_filters.h"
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

// A process that sleeps in the process group given (0: one of its own).
pid_t sleeperIn(pid_t group)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, group);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::string program = "/bin/sleep", time = "1000";
    char* argv[] = {program.data(), time.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// "running", "killed" or "ended" as pid, a child of this process, is now;
// one that ended is reaped.
std::string stateOf(pid_t pid)
{
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG) != 0) return "gone";
    if (info.si_pid == 0) return "running";
    return info.si_code == CLD_KILLED ? "killed" : "ended";
}

// As stateOf once any kill sent to it has taken: one the kernel marks
// killed (test_support::killed) is waited for and reaped, so that its
// number, and its group's, are free again.
std::string settledStateOf(pid_t pid)
{
    const std::string state = stateOf(pid);
    if (state != "running" || !test_support::killed(pid)) return state;
    siginfo_t info{};
    while (waitid(P_PID, id_t(pid), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return info.si_code == CLD_KILLED ? "killed" : "ended";
}

// Before the frame opens the descriptor of a trial program it spawned, the
// program is killed and its number handed on.
void handOnTrialProgram(pid_t pid, const std::string& program)
{
    if (program.ends_with(std::string("/") + dtmframe::trial::kProgramName)) g_taker->killAndTake(pid);
}

// What work says, run as the first process of a process namespace of its own
// with /proc of that namespace; "not run" where it cannot be made.
std::string inNamespace(const std::function<std::string()>& work)
{
    int said[2];
    if (pipe(said) != 0) return "not run: no pipe";
    const pid_t outer = fork();
    if (outer == 0) {
        close(said[0]);
        if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) _exit(1);
        const pid_t first = fork();
        if (first == 0) {
            std::string answer = "not run: no /proc of its own";
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0)
                answer = work();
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

}  // namespace trial_numbers

// As root, in a process namespace of its own, the kernel refusing the flag
// that signals a group through a descriptor (a filter, as before Linux 6.9),
// a host thread reaps every child the moment it ends and starts a process
// in a group of its own with the number just freed, and another in that
// group: over ten loads of a sound module, none of those processes is
// signalled, whether the host
// reaps with __WALL as well, and whether the trial program is spawned and
// its descriptor opened after, also where it is reaped and its number
// handed on before that (the module is refused then: its trial program is
// gone). In each case some such process was started (else it tried
// nothing).
TEST(TrialNumbers, ANumberTheHostReapedAndHandedOnIsNeverSignalled)
{
    if (geteuid() != 0) GTEST_SKIP() << "a process namespace of its own and its ns_last_pid need root";
    using namespace trial_numbers;
    struct Case {
        const char* what;
        int options;          // the host's wait
        bool spawned;         // the trial program started with posix_spawn
        bool handedOnBefore;  // reaped and handed on before its descriptor is opened
    };
    const Case cases[] = {
        {"a host waiting for any child", 0, false, false},
        {"a host waiting for any child with __WALL", __WALL, false, false},
        {"a host waiting for any child, the trial program spawned", 0, true, false},
        {"a host waiting for any child, the trial program spawned and handed on before its descriptor is opened", 0, true, true},
    };
    constexpr int kLoads = 10;
    // Its copies named by this process, as the namespace's first is 1 in each.
    const std::string copies = "numbers-" + std::to_string(getpid());
    for (const Case& c : cases) {
        // "LOADED GONE GIVEN SIGNALLED OTHER": the loads that loaded, those
        // refused as their trial program was gone, the processes given a
        // number, those signalled, and another refusal.
        const std::string said = inNamespace([&] {
            if (!frame_test::refuseGroupsThroughDescriptors()) return std::string("not run: no filter");
            dtmframe::trial::g_processDescriptors = !c.spawned;
            NumberTaker taker(c.options);
            g_taker = &taker;
            if (c.handedOnBefore) dtmframe::trial::g_spawned = handOnTrialProgram;
            int loaded = 0, gone = 0;
            std::string other;
            for (int load = 0; load < kLoads && taker.signalled() == 0; ++load) {
                const UntriedCopy module(kFixtureModule, copies);
                const std::string message = loadError(module.path());
                if (message == "loaded") ++loaded;
                else if (message.ends_with(" ended before it started") || message.ends_with(" ended before it was done"))
                    ++gone;
                else other = message;
            }
            dtmframe::trial::g_spawned = nullptr;
            taker.stop();
            return std::to_string(loaded) + " " + std::to_string(gone) + " " + std::to_string(taker.placed()) + " " +
                   std::to_string(taker.signalled()) + " " + other;
        });
        ASSERT_EQ(said.rfind("not run", 0), std::string::npos) << c.what << ": " << said;
        std::istringstream counts(said);
        int loaded = -1, gone = -1, given = -1, signalled = -1;
        counts >> loaded >> gone >> given >> signalled;
        EXPECT_EQ(signalled, 0) << c.what << ": " << said;
        EXPECT_GT(given, 0) << c.what << ": " << said;
        // Handed on before, its trial program is gone, or answered first on
        // a busy machine.
        EXPECT_EQ(c.handedOnBefore ? gone + loaded : loaded, kLoads) << c.what << ": " << said;
    }
}

// As root, in a process namespace of its own: a group killed a process at a
// time (where the kernel signals no group through a descriptor) loses each
// process but its leader while the leader is unreaped, and the leader is
// left to the caller; once the leader is reaped and its number given to a
// process in a group of its own with another process in it, neither is
// signalled.
TEST(TrialNumbers, AGroupIsKilledAProcessAtATimeOnlyWhileItsLeaderIsUnreaped)
{
    if (geteuid() != 0) GTEST_SKIP() << "a process namespace of its own and its ns_last_pid need root";
    using namespace trial_numbers;
    const std::string said = inNamespace([] {
        const pid_t leader = sleeperIn(0);
        const pid_t member = sleeperIn(leader);
        const int descriptor = int(syscall(SYS_pidfd_open, leader, 0));
        if (leader <= 0 || member <= 0 || descriptor < 0) return std::string("not run: no processes");
        std::string states;
        dtmframe::trial::killGroupThroughDescriptors(descriptor, leader);
        states += "leader " + settledStateOf(leader) + ", member " + settledStateOf(member);
        // The leader reaped, its number goes to another's group.
        kill(leader, SIGKILL);
        waitpid(leader, nullptr, 0);
        std::ofstream("/proc/sys/kernel/ns_last_pid") << leader - 1 << std::flush;
        const pid_t taker = sleeperIn(0);
        const pid_t other = sleeperIn(taker);
        if (taker != leader) return std::string("not run: the number went to another process");
        dtmframe::trial::killGroupThroughDescriptors(descriptor, leader);
        states += "; then the number's process " + settledStateOf(taker) + ", its group's other " + settledStateOf(other);
        kill(-taker, SIGKILL);
        return states;
    });
    EXPECT_EQ(said, "leader running, member killed; then the number's process running, its group's other running");
}
