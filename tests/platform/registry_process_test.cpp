// How the locks of the store's code tell a process from its forked
// children: by the process token, which each forked process makes afresh
// and which its threads share, never by the process's number (which a pid
// namespace's first process shares with its grandparent, or a later
// generation takes over from one that ended); and what taking them costs
// the kernel: nothing, when they are free.
#include "registry_fixture.h"

#include "handle_table.h"
#include "process_token.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace registry_tests {
namespace {

// A made namespace's process ended with this where it could not make one.
constexpr int kNoNamespace = 99;
// A grandchild's write that waited for the writers' lock (on the test's clock).
constexpr int kWaitedForTheLock = 98;

int exitCodeOf(pid_t process) {
    int status = 0;
    while (::waitpid(process, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Forks as fork() does, but the child is the first process (pid 1) of a
// pid namespace of its own (and of the other namespaces that more names):
// 0 there; here the process that made the namespace, which ends as the
// child does (kNoNamespace where it could not make one). Both are killed
// with the thread that forked them, so that a test that hangs leaves
// nothing behind (the namespace ends with its first process).
pid_t forkAsPid1(int more = 0) {
    const pid_t maker = ::fork();
    if (maker != 0) return maker;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::unshare(CLONE_NEWPID | more) != 0) ::_exit(kNoNamespace);
    const pid_t first = ::fork();
    if (first == 0) {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) ::_exit(kNoNamespace);
        return 0;
    }
    ::_exit(first > 0 ? exitCodeOf(first) : kNoNamespace);
}

std::string readAll(int descriptor) {
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR) break;
    }
    return text;
}

// Runs work in a host that is pid 1 of a pid namespace of its own (and of
// the other namespaces that more names): its answer, with the host's exit
// code where it did not end with 0, or "not run" where no namespace could
// be made.
std::string inPid1Host(const std::function<std::string()>& work, int more = 0) {
    int said[2];
    if (::pipe2(said, O_CLOEXEC) != 0) return "not run: no pipe";
    const pid_t host = forkAsPid1(more);
    if (host == 0) {
        ::close(said[0]);
        const std::string answer = ::getpid() == 1 ? work() : "not run: not the namespace's first process";
        ::_exit(::write(said[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 1);
    }
    ::close(said[1]);
    std::string answer = readAll(said[0]);
    ::close(said[0]);
    const int ended = exitCodeOf(host);
    if (ended == kNoNamespace) return "not run: no pid namespace (unshare)";
    if (ended != 0) answer += " [the host ended with " + std::to_string(ended) + "]";
    return answer;
}

// Where a host's thread stops, holding a lock, while the host forks.
struct StopThere {
    static inline int inside[2];  // the thread is there
    static inline int goOn[2];    // it may go on
    static bool open() { return ::pipe2(inside, O_CLOEXEC) == 0 && ::pipe2(goOn, O_CLOEXEC) == 0; }
    static void here() {
        char byte = 0;
        if (::write(inside[1], "i", 1) != 1 || ::read(goOn[0], &byte, 1) != 1) ::_exit(97);
    }
    static bool reached() {
        char byte = 0;
        return ::read(inside[0], &byte, 1) == 1;
    }
    static bool letGo() { return ::write(goOn[1], "g", 1) == 1; }
};

// An object of a handle table whose copy stops there, as the table's lock is held.
struct StoppingObject {
    bool stops = false;
    StoppingObject() = default;
    explicit StoppingObject(bool stopping) : stops(stopping) {}
    StoppingObject(const StoppingObject&) = default;
    StoppingObject& operator=(const StoppingObject&) {
        if (stops) StopThere::here();
        return *this;
    }
};

constexpr int kGrandchildren = 5;

// In a host that is pid 1 of a pid namespace of its own, a thread runs
// hold, which stops there holding a lock; the host forks there children
// that each make a pid namespace of their own and fork its first process,
// pid 1 again; then lets its thread go on and, once it is done, runs
// grandchild in each such grandchild in turn: their exit codes.
std::string grandchildrenOfAPid1Host(const std::function<void()>& hold,
                                     const std::function<int(int)>& grandchild) {
    return inPid1Host([&]() -> std::string {
        if (!StopThere::open()) return "no pipe";
        std::thread holder(hold);
        if (!StopThere::reached()) return "the host's thread did not stop there";
        std::vector<pid_t> forked;
        std::vector<int> goes;
        for (int child = 0; child < kGrandchildren; ++child) {
            int go[2];
            if (::pipe2(go, O_CLOEXEC) != 0) ::_exit(1);
            const pid_t made = forkAsPid1();
            if (made == 0) {
                char byte = 0;
                if (::getpid() != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(96);
                ::_exit(grandchild(child));
            }
            ::close(go[0]);
            forked.push_back(made);
            goes.push_back(go[1]);
        }
        if (!StopThere::letGo()) ::_exit(1);
        holder.join();
        std::string codes;
        for (int child = 0; child < kGrandchildren; ++child) {
            if (::write(goes[child], "g", 1) != 1) ::_exit(1);
            codes += (child ? " " : "") + std::to_string(exitCodeOf(forked[child]));
        }
        return codes;
    });
}

// A host that is the first process of its pid namespace (pid 1, as a
// container's first process is) forks, while a thread of its own holds a
// lock of the store's code, children that each make a pid namespace whose
// first process is pid 1 again: each such grandchild finds the lock free.
// One that writes once the host's write is done writes at once; one whose
// host's thread only read (holding the handle table's lock, or a
// connection's as it opens a key to read) goes on through the table and
// the connection.
TEST_F(RegistryTest, Pid1GrandchildrenOfAPid1HostFindItsLocksFree) {
    if (::geteuid() != 0) GTEST_SKIP() << "a pid namespace of its own needs root";
    const auto stops = +[](const char*) { StopThere::here(); };
    // What the host's thread and the grandchildren share (the host's copy).
    winshim::HandleTable<StoppingObject> table;
    StoppingObject* object = nullptr;
    HKEY connection = nullptr;
    const struct {
        const char* what;
        std::function<void()> hold;
        std::function<int(int)> grandchild;
        std::set<std::string> written;  // the root's values once all are done
    } cases[] = {
        {"the host's thread writes",
         [&] {
             winshim::setRegistryWriteHook(stops);
             setValue(HKEY_LOCAL_MACHINE, "host", REG_DWORD, dword(1));
         },
         [](int child) {
             winshim::setRegistryWriteHook(nullptr);
             LockClock::install();
             const LONG wrote =
                 setValue(HKEY_LOCAL_MACHINE, ("grandchild" + std::to_string(child)).c_str(), REG_DWORD, dword(2));
             return wrote != ERROR_SUCCESS ? int(wrote) : LockClock::paused == 0ms ? 0 : kWaitedForTheLock;
         },
         {"host", "grandchild0", "grandchild1", "grandchild2", "grandchild3", "grandchild4"}},
        {"the host's thread copies a handle's object (the handle table's lock)",
         [&] {
             object = table.add(std::make_unique<StoppingObject>());
             StoppingObject copy(true);
             table.copy(object, copy);
         },
         [&](int) {
             StoppingObject copy;
             return table.copy(object, copy) ? 0 : 1;
         },
         {}},
        {"the host's thread opens a key to read through a connection (the connection's lock)",
         [&] {
             if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &connection) != ERROR_SUCCESS) ::_exit(1);
             winshim::setRegistryReadHook(stops);
             Key key;
             RegCreateKeyExA(connection, "Key", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, key.out(),
                             nullptr);
         },
         [&](int) {
             winshim::setRegistryReadHook(nullptr);
             Key key;
             return int(RegOpenKeyExA(connection, "Key", 0, KEY_READ, key.out()));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_store);
        ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Key"), ERROR_SUCCESS);
        const std::string codes = grandchildrenOfAPid1Host(c.hold, c.grandchild);
        if (codes.rfind("not run", 0) == 0) GTEST_SKIP() << codes;
        EXPECT_EQ(codes, "0 0 0 0 0") << "the grandchildren's exit codes (" << ERROR_LOCK_VIOLATION
                                      << ": the writers' lock held; " << kWaitedForTheLock
                                      << ": written after a wait)";
        std::vector<winshim::RegistryKeyValue> values;
        ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "", values), ERROR_SUCCESS);
        std::set<std::string> names;
        for (const auto& value : values) names.insert(value.name);
        EXPECT_EQ(names, c.written);
    }
}

// A grandchild that is pid 1, as its grandparent is, forked by the thread
// of its grandparent that writes, holding the writers' lock, goes on with
// that write but holds no lock to make it: it answers ERROR_LOCK_VIOLATION,
// writes nothing, and leaves the lock to its grandparent, which writes once
// it is done.
TEST_F(RegistryTest, APid1GrandchildForkedByTheWritingThreadOfAPid1HostHoldsNoLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "a pid namespace of its own needs root";
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Key"), ERROR_SUCCESS);
    static std::string s_lockFile;
    static std::string s_seen;  // what the host saw while its thread was forked from
    s_lockFile = m_store.string() + ".lock";
    const std::string said = inPid1Host([] {
        // Forks as the write has taken the lock and reads the store.
        winshim::setRegistryReadHook([](const char*) {
            winshim::setRegistryReadHook(nullptr);
            const pid_t made = forkAsPid1();
            if (made == 0) {
                if (::getpid() != 1) ::_exit(96);
                return;  // the grandchild goes on with the write
            }
            s_seen = "grandchild " + std::to_string(exitCodeOf(made));
            posixio::FileDescriptor lock(::open(s_lockFile.c_str(), O_RDWR | O_CLOEXEC));
            const bool free = lock.valid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0;
            s_seen += free ? ", the lock free" : ", the lock held";
        });
        LONG wrote = ERROR_BADDB;
        std::thread writer([&] {
            wrote = setValue(HKEY_LOCAL_MACHINE, "host", REG_DWORD, dword(1));
            // The host, which saw the grandchild end, goes on; the
            // grandchild, where this is the only thread, ends here.
            if (!s_seen.empty()) return;
            ::_exit(wrote == ERROR_LOCK_VIOLATION ? 0 : wrote == ERROR_SUCCESS ? 95 : 94);
        });
        writer.join();
        return s_seen + ", the host's write " + std::to_string(wrote);
    });
    if (said.rfind("not run", 0) == 0) GTEST_SKIP() << said;
    EXPECT_EQ(said, "grandchild 0, the lock held, the host's write 0")
        << "(the grandchild's 95: it wrote; 94: another failure)";
    std::vector<winshim::RegistryKeyValue> values;
    ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "", values), ERROR_SUCCESS);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "host");
}

// A process that takes the number its grandparent had, as the grandparent
// ended during a write of a thread of its own, writes at once: the
// grandparent's lock, which it was forked with, is no lock of its own. As
// root, in a pid namespace of its own whose ns_last_pid hands the number on.
TEST_F(RegistryTest, AGrandchildOnTheNumberOfItsEndedGrandparentWritesAtOnce) {
    if (::geteuid() != 0) GTEST_SKIP() << "a pid namespace of its own and its ns_last_pid need root";
    const std::string code = inPid1Host(
        []() -> std::string {
            // /proc of the namespace's own.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                return "not run: no /proc of its own";
            }
            int ended[2];  // the grandparent has ended
            int go[2];     // the grandchild may write
            if (::pipe2(ended, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0 || !StopThere::open()) ::_exit(1);
            const pid_t grandparent = ::fork();
            if (grandparent == 0) {
                const pid_t number = ::getpid();
                winshim::setRegistryWriteHook([](const char*) { StopThere::here(); });
                std::thread writer([] { setValue(HKEY_LOCAL_MACHINE, "ended", REG_DWORD, dword(1)); });
                if (!StopThere::reached()) ::_exit(1);
                if (::fork() == 0) {
                    // The parent: once the grandparent has ended, hands its
                    // number on to a child of its own, and ends.
                    char byte = 0;
                    if (::read(ended[0], &byte, 1) != 1) ::_exit(1);
                    std::ofstream("/proc/sys/kernel/ns_last_pid") << number - 1 << std::flush;
                    const pid_t grandchild = ::fork();
                    if (grandchild != 0) ::_exit(0);
                    if (::getpid() != number) ::_exit(93);
                    if (::read(go[0], &byte, 1) != 1) ::_exit(1);
                    winshim::setRegistryWriteHook(nullptr);
                    LockClock::install();
                    const LONG wrote = setValue(HKEY_LOCAL_MACHINE, "reused", REG_DWORD, dword(2));
                    ::_exit(wrote != ERROR_SUCCESS ? int(wrote) : LockClock::paused == 0ms ? 0 : kWaitedForTheLock);
                }
                ::_exit(0);  // during the write
            }
            // Once the grandparent and the parent have ended, the
            // grandchild, now this process's child, writes.
            if (exitCodeOf(grandparent) != 0 || ::write(ended[1], "e", 1) != 1) ::_exit(1);
            int status = 0;
            if (::wait(&status) <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ::_exit(1);
            if (::write(go[1], "g", 1) != 1 || ::wait(&status) <= 0) ::_exit(1);
            return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        },
        CLONE_NEWNS);
    if (code.rfind("not run", 0) == 0) GTEST_SKIP() << code;
    EXPECT_EQ(code, "0") << "the grandchild's exit code (" << ERROR_LOCK_VIOLATION << ": the writers' lock held; "
                         << kWaitedForTheLock << ": written after a wait; 93: not on its grandparent's number)";
    std::vector<winshim::RegistryKeyValue> values;
    ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "", values), ERROR_SUCCESS);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "reused");
}

// A process's token is the same in each of its threads; a forked child
// makes its own, which differs from its parent's, and two of its threads
// that make it at once (each held until both are there) agree on it; the
// child's child makes another again.
TEST(ProcessToken, EachForkedGenerationMakesItsOwnAndItsThreadsAgreeOnIt) {
    const std::uint32_t parent = winshim::processToken();
    EXPECT_NE(parent, 0u);
    EXPECT_LE(parent, winshim::kLargestProcessToken);
    std::uint32_t inAThread = 0;
    std::thread([&] { inAThread = winshim::processToken(); }).join();
    EXPECT_EQ(inAThread, parent);

    int told[2];
    ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        static std::atomic<int> s_making{0};
        winshim::setProcessTokenHook([] {
            ++s_making;
            while (s_making.load() < 2) ::sched_yield();
        });
        std::uint32_t tokens[3] = {};
        std::thread first([&] { tokens[0] = winshim::processToken(); });
        std::thread second([&] { tokens[1] = winshim::processToken(); });
        first.join();
        second.join();
        winshim::setProcessTokenHook(nullptr);
        int fromGrandchild[2];
        if (::pipe2(fromGrandchild, O_CLOEXEC) != 0) ::_exit(1);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            const std::uint32_t token = winshim::processToken();
            ::_exit(::write(fromGrandchild[1], &token, sizeof token) == sizeof token ? 0 : 1);
        }
        if (::read(fromGrandchild[0], &tokens[2], sizeof tokens[2]) != sizeof tokens[2]) ::_exit(1);
        if (exitCodeOf(grandchild) != 0) ::_exit(1);
        ::_exit(::write(told[1], tokens, sizeof tokens) == sizeof tokens ? 0 : 1);
    }
    ::close(told[1]);
    std::uint32_t tokens[3] = {};
    const ssize_t got = ::read(told[0], tokens, sizeof tokens);
    ::close(told[0]);
    ASSERT_EQ(exitCodeOf(child), 0);
    ASSERT_EQ(got, ssize_t(sizeof tokens));
    EXPECT_EQ(tokens[0], tokens[1]) << "the child's two threads";
    EXPECT_NE(tokens[0], parent) << "the child's and its parent's";
    EXPECT_NE(tokens[2], tokens[0]) << "the grandchild's and the child's";
    EXPECT_NE(tokens[2], parent) << "the grandchild's and its grandparent's";
    EXPECT_NE(tokens[2], 0u);
}

// The system calls that the kernel sees a child of this process make as it
// runs counted, after before: counted by tracing it (PTRACE_SYSCALL)
// between two marks it makes by raising SIGUSR1. -1 where the child cannot
// be traced, -2 where before or counted failed.
long systemCallsOf(const std::function<bool()>& before, const std::function<bool()>& counted) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!before()) ::_exit(2);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(1);
        ::raise(SIGUSR1);  // traced from here on
        ::raise(SIGUSR1);  // counted from here on
        const bool done = counted();
        ::raise(SIGUSR1);
        ::_exit(done ? 0 : 2);
    }
    if (child < 0) return -2;
    long stops = 0;
    int marks = 0;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, 0) != child) {
            if (errno == EINTR) continue;
            return -2;
        }
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 1 ? -1 : WEXITSTATUS(status) != 0 ? -2 : stops / 2;
        if (WIFSIGNALED(status)) return -2;
        int signal = WSTOPSIG(status);
        if (signal == (SIGTRAP | 0x80)) {
            stops += marks == 2;  // a system call's entry and its exit
            signal = 0;
        } else if (signal == SIGUSR1) {
            if (++marks == 1) {
                ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
            }
            signal = 0;
        }
        ::ptrace(marks >= 3 ? PTRACE_CONT : PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long{signal}));
    }
}

// Sets of a value through a handle that keeps its change (made by
// RegCreateKeyExA, closed later) take its connection's lock, the handle
// table's and the edits' order's: free locks, taken without a system call,
// so 10,000 such sets make no more system calls than 2,000 do but the
// allocator's few for the memory the change grows by.
TEST_F(RegistryTest, SetsThroughAHandleThatKeepsItsChangeMakeNoSystemCallOfTheirOwn) {
    const auto callsOfSets = [](int sets) {
        HKEY connection = nullptr;
        HKEY key = nullptr;
        return systemCallsOf(
            [&] {
                return RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &connection) == ERROR_SUCCESS &&
                       RegCreateKeyExA(connection, "Kept", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                       nullptr, &key, nullptr) == ERROR_SUCCESS &&
                       setValue(key, "v", REG_DWORD, dword(0)) == ERROR_SUCCESS;
            },
            [&] {
                for (int set = 1; set <= sets; ++set) {
                    if (setValue(key, "v", REG_DWORD, dword(static_cast<DWORD>(set))) != ERROR_SUCCESS) return false;
                }
                return true;
            });
    };
    const long few = callsOfSets(2000);
    const long many = callsOfSets(10000);
    if (few == -1 || many == -1) GTEST_SKIP() << "a child cannot be traced here (ptrace)";
    ASSERT_GE(few, 0);
    ASSERT_GE(many, 0);
    EXPECT_LE(many - few, 100) << few << " system calls for 2,000 sets, " << many << " for 10,000";
}

}  // namespace
}  // namespace registry_tests
