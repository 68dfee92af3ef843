// How the locks of the store's code tell a process from its forked
// children: by the process token, which each forked process makes afresh
// and which its threads share, never by the process's number alone (which
// a pid namespace's first process shares with its grandparent, or a later
// generation takes over from one that ended), also where the kernel
// refuses to zero the token's page in a child; what a child forked while a
// lock was held finds of what it guards; what taking them costs the
// kernel: nothing, when they are free; and how long a write waits for
// another write of its own process.
#include "registry_fixture.h"

#include "engine/allocation_probe.h"
#include "fixtures/winshim_copy.h"
#include "handle_table.h"
#include "process_token.h"
#include "registry_edit_order.h"
#include "registry_store_lock.h"
#include "support/bounded_waits.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace registry_tests {
namespace {

using test_support::ChildEnd;
using test_support::kStepBound;
using test_support::waitChild;

// A made namespace's process ended with this where it could not make one.
constexpr int kNoNamespace = 99;
// A grandchild's write that waited for the writers' lock (on the test's clock).
constexpr int kWaitedForTheLock = 98;

// The bound of a host that waits for a few children in turn (five at
// most), each within kStepBound.
constexpr auto kHostBound = kStepBound * 8;

// Runs work in a child of this process that forker makes (as fork does):
// its answer, with how the child ended where it did not end with 0 in
// time, or "not run: ..." where forker could not make it (the child ended
// with kNoNamespace).
std::string answerOf(const std::function<pid_t()>& forker, const std::function<std::string()>& work,
                     std::chrono::milliseconds bound) {
    int said[2];
    if (::pipe2(said, O_CLOEXEC) != 0) return "no pipe";
    const pid_t child = forker();
    if (child == 0) {
        ::close(said[0]);
        const std::string answer = work();
        ::_exit(::write(said[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 1);
    }
    ::close(said[1]);
    if (child < 0) {
        ::close(said[0]);
        return "not run: no fork";
    }
    const test_support::PipeText read = test_support::readToEnd(said[0], bound);
    ::close(said[0]);
    const ChildEnd end = waitChild(child, read.timedOut ? std::chrono::milliseconds(0) : kStepBound);
    if (end.exitedWith(kNoNamespace)) {
        return "not run: no pid namespace (unshare), neither as root nor in a user namespace of this user's";
    }
    std::string answer = read.text;
    if (read.timedOut) answer += " [no answer within " + std::to_string(bound.count() / 1000) + " s]";
    if (!end.exitedWith(0)) answer += " [the child: " + end.text() + "]";
    return answer;
}

bool writeFile(const char* path, const std::string& text) {
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0) return false;
    const bool written = ::write(file, text.data(), text.size()) == ssize_t(text.size());
    return ::close(file) == 0 && written;
}

// Makes this process a user namespace's of this user's own, with a mount
// namespace and a pid namespace for its children (and the other namespaces
// that more names): the user and group mapped to themselves, and a root of
// its own, a fresh file system that holds keep at its own path and an
// empty /proc, so that every folder of a path that the store's code judges
// there is this user's (the root's own folders read as the overflow user's
// in the namespace). False where a step fails.
bool enterUserNamespace(int more, const std::string& keep) {
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (keep.empty() || ::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | more) != 0) return false;
    if (!writeFile("/proc/self/setgroups", "deny") ||
        !writeFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") ||
        !writeFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1")) {
        return false;
    }
    const std::string root = keep + "/namespace-root";
    const std::string kept = root + keep;
    std::error_code failed;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) ||
        ::mount("tmpfs", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0 ||
        !fs::create_directories(kept, failed) || ::mkdir((root + "/proc").c_str(), 0555) != 0) {
        return false;
    }
    for (fs::path folder = kept; folder != root; folder = folder.parent_path()) ::chmod(folder.c_str(), 0755);
    return ::mount(keep.c_str(), kept.c_str(), nullptr, MS_BIND, nullptr) == 0 && ::chroot(root.c_str()) == 0 &&
           ::chdir("/") == 0;
}

// Forks as fork() does, but the child is the first process (pid 1) of a
// pid namespace of its own (and of the other namespaces that more names):
// 0 there; here the process that made the namespace, which ends as the
// child does (kNoNamespace where it could not make one). As root, or where
// this process may make pid namespaces, that is all; as another user, the
// namespace is a user namespace's (enterUserNamespace), whose root keeps
// the folder keep. Both are killed with the thread that forked them, so
// that a test that hangs leaves nothing behind (the namespace ends with
// its first process).
pid_t forkAsPid1(int more = 0, const std::string& keep = {}) {
    const pid_t maker = ::fork();
    if (maker != 0) return maker;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) ::_exit(kNoNamespace);
    if (::unshare(CLONE_NEWPID | more) != 0 && (errno != EPERM || !enterUserNamespace(more, keep))) {
        ::_exit(kNoNamespace);
    }
    const pid_t first = ::fork();
    if (first == 0) {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) ::_exit(kNoNamespace);
        return 0;
    }
    ::_exit(first > 0 ? waitChild(first, kHostBound).code() : kNoNamespace);
}

// Runs work in a host that is pid 1 of a pid namespace of its own (and of
// the other namespaces that more names), whose root keeps the folder keep
// where it is a user namespace's: its answer, with the host's end where it
// did not end with 0, or "not run" where no namespace could be made.
std::string inPid1Host(const std::function<std::string()>& work, const fs::path& keep, int more = 0) {
    return answerOf([&] { return forkAsPid1(more, keep.string()); },
                    [&]() -> std::string {
                        return ::getpid() == 1 ? work() : "not run: not the namespace's first process";
                    },
                    kHostBound);
}

// Where a host's thread stops, holding a lock, while the host forks.
struct StopThere {
    static inline int inside[2];  // the thread is there
    static inline int goOn[2];    // it may go on
    static bool open() { return ::pipe2(inside, O_CLOEXEC) == 0 && ::pipe2(goOn, O_CLOEXEC) == 0; }
    static void here() {
        char byte = 0;
        if (::write(inside[1], "i", 1) != 1 || !test_support::readWithin(goOn[0], &byte, 1, kHostBound)) ::_exit(97);
    }
    static bool reached() {
        char byte = 0;
        return test_support::readWithin(inside[0], &byte, 1);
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
// grandchild in each such grandchild in turn: their exit codes ("hung"
// for one that did not end within its bound).
std::string grandchildrenOfAPid1Host(const std::function<void()>& hold, const std::function<int(int)>& grandchild,
                                     const fs::path& keep) {
    return inPid1Host(
        [&]() -> std::string {
            if (!StopThere::open()) return "no pipe";
            std::thread holder(hold);
            if (!StopThere::reached()) ::_exit(1);  // the thread did not stop there
            std::vector<pid_t> forked;
            std::vector<int> goes;
            for (int child = 0; child < kGrandchildren; ++child) {
                int go[2];
                if (::pipe2(go, O_CLOEXEC) != 0) ::_exit(1);
                const pid_t made = forkAsPid1();
                if (made == 0) {
                    char byte = 0;
                    if (::getpid() != 1 || !test_support::readWithin(go[0], &byte, 1, kHostBound)) ::_exit(96);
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
                const ChildEnd end = waitChild(forked[child]);
                codes += (child ? " " : "") + (end.inTime() ? std::to_string(end.code()) : std::string("hung"));
            }
            return codes;
        },
        keep);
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
        const std::string codes = grandchildrenOfAPid1Host(c.hold, c.grandchild, m_directory);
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
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Key"), ERROR_SUCCESS);
    static std::string s_lockFile;
    static std::string s_seen;  // what the host saw while its thread was forked from
    s_lockFile = m_store.string() + ".lock";
    const std::string said = inPid1Host(
        [] {
            // Forks as the write has taken the lock and reads the store.
            winshim::setRegistryReadHook([](const char*) {
                winshim::setRegistryReadHook(nullptr);
                const pid_t made = forkAsPid1();
                if (made == 0) {
                    if (::getpid() != 1) ::_exit(96);
                    return;  // the grandchild goes on with the write
                }
                const ChildEnd end = waitChild(made);
                s_seen = "grandchild " + (end.inTime() ? std::to_string(end.code()) : std::string("hung"));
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
        },
        m_directory);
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
// grandparent's lock, which it was forked with, is no lock of its own. In
// a pid namespace of its own whose ns_last_pid hands the number on.
TEST_F(RegistryTest, AGrandchildOnTheNumberOfItsEndedGrandparentWritesAtOnce) {
    const std::string code = inPid1Host(
        []() -> std::string {
            // /proc of the namespace's own.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                return "not run: no /proc of its own";
            }
            int ended[2];  // the grandparent has ended
            int go[2];     // the grandchild may write
            int told[2];   // the parent's number
            if (::pipe2(ended, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0 || ::pipe2(told, O_CLOEXEC) != 0 ||
                !StopThere::open()) {
                ::_exit(1);
            }
            const pid_t grandparent = ::fork();
            if (grandparent == 0) {
                const pid_t number = ::getpid();
                winshim::setRegistryWriteHook([](const char*) { StopThere::here(); });
                std::thread writer([] { setValue(HKEY_LOCAL_MACHINE, "ended", REG_DWORD, dword(1)); });
                if (!StopThere::reached()) ::_exit(1);
                const pid_t parent = ::fork();
                if (parent == 0) {
                    // The parent: once the grandparent has ended, hands its
                    // number on to a child of its own, and ends.
                    char byte = 0;
                    if (!test_support::readWithin(ended[0], &byte, 1)) ::_exit(1);
                    std::ofstream("/proc/sys/kernel/ns_last_pid") << number - 1 << std::flush;
                    const pid_t grandchild = ::fork();
                    if (grandchild != 0) ::_exit(grandchild > 0 ? 0 : 1);
                    if (::getpid() != number) ::_exit(93);
                    if (!test_support::readWithin(go[0], &byte, 1)) ::_exit(1);
                    winshim::setRegistryWriteHook(nullptr);
                    LockClock::install();
                    const LONG wrote = setValue(HKEY_LOCAL_MACHINE, "reused", REG_DWORD, dword(2));
                    ::_exit(wrote != ERROR_SUCCESS ? int(wrote) : LockClock::paused == 0ms ? 0 : kWaitedForTheLock);
                }
                ::_exit(parent > 0 && ::write(told[1], &parent, sizeof parent) == sizeof parent ? 0 : 1);  // during the write
            }
            // Once the grandparent and the parent have ended (the parent is
            // then this process's child), the grandchild, now this
            // process's child too, writes.
            pid_t parent = 0;
            if (!test_support::readWithin(told[0], &parent, sizeof parent)) return "the parent's number did not come";
            if (const ChildEnd end = waitChild(grandparent); !end.exitedWith(0)) return "the grandparent: " + end.text();
            if (::write(ended[1], "e", 1) != 1) ::_exit(1);
            if (const ChildEnd end = waitChild(parent); !end.exitedWith(0)) return "the parent: " + end.text();
            if (::write(go[1], "g", 1) != 1) ::_exit(1);
            const ChildEnd end = waitChild(grandparent);
            return end.inTime() ? std::to_string(end.code()) : "the grandchild: " + end.text();
        },
        m_directory, CLONE_NEWNS);
    if (code.rfind("not run", 0) == 0) GTEST_SKIP() << code;
    EXPECT_EQ(code, "0") << "the grandchild's exit code (" << ERROR_LOCK_VIOLATION << ": the writers' lock held; "
                         << kWaitedForTheLock << ": written after a wait; 93: not on its grandparent's number)";
    std::vector<winshim::RegistryKeyValue> values;
    ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "", values), ERROR_SUCCESS);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "reused");
}

// Makes the kernel refuse MADV_WIPEONFORK to this process and to every
// process it starts from here on, as a kernel before Linux 4.14 does: a
// seccomp filter that answers EINVAL, seen to hold. Empty, or why it could
// not. (The filter looks at the call's number alone, not at the
// architecture's: it is this test's process, of this machine's.)
std::string refuseWipeOnFork() {
    constexpr std::uint32_t kAdviceWord =
        offsetof(seccomp_data, args[2]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_madvise, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kAdviceWord),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, MADV_WIPEONFORK, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) != 0) {
        return std::string("no seccomp filter: ") + std::strerror(errno);
    }
    const auto size = static_cast<std::size_t>(::getpagesize());
    void* const page = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return "no page to try the filter on";
    const bool refused = ::madvise(page, size, MADV_WIPEONFORK) != 0 && errno == EINVAL;
    ::munmap(page, size);
    return refused ? "" : "the seccomp filter did not refuse MADV_WIPEONFORK";
}

// Where the kernel zeroes the token's page in a forked child, and where it
// refuses to: the tests run the stand-ins of a fresh copy (winshim_copy.h)
// in a child of their own, which refuses the advice before it loads the
// copy where refused.
struct KernelAdvice {
    const char* what;
    bool refused;
};
constexpr KernelAdvice kKernelAdvice[] = {
    {"the kernel zeroes the token's page in a child (MADV_WIPEONFORK)", false},
    {"the kernel refuses MADV_WIPEONFORK", true},
};

// Runs work on a fresh copy of the stand-ins, loaded from a file of its own
// in folder, in a child of this process that refuses the advice first
// where advice says so: work's answer, "not run: ..." where the advice
// could not be refused.
std::string withFreshCopy(const KernelAdvice& advice, const fs::path& folder,
                          const std::function<std::string(const WinshimCopy&)>& work,
                          std::chrono::milliseconds bound) {
    return answerOf(::fork,
                    [&]() -> std::string {
                        if (advice.refused) {
                            if (const std::string why = refuseWipeOnFork(); !why.empty()) return "not run: " + why;
                        }
                        const LoadedWinshimCopy copy(folder);
                        if (!copy) return "no copy of the stand-ins: " + copy.error();
                        return work(*copy);
                    },
                    bound);
}

// What the tokens of three generations of processes that token answers
// are found to be where they are wrong: a process's in each of its
// threads, its child's in two threads that make it at once (each held
// until both are there, through hook), its grandchild's. Empty where each
// generation has one of its own, which none of the others has.
std::string tokenFaults(std::uint32_t (*token)() noexcept, void (*setHook)(winshim::ProcessTokenHook)) {
    std::string faults;
    const std::uint32_t parent = token();
    if (parent == 0 || parent > winshim::kLargestProcessToken) faults += "the parent's, " + std::to_string(parent) + "; ";
    std::uint32_t inAThread = 0;
    std::thread([&] { inAThread = token(); }).join();
    if (inAThread != parent) faults += "a thread's differs from its process's; ";

    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        static std::atomic<int> s_making{0};
        setHook([] {
            ++s_making;
            while (s_making.load() < 2) ::sched_yield();
        });
        std::uint32_t tokens[3] = {};
        std::thread first([&] { tokens[0] = token(); });
        std::thread second([&] { tokens[1] = token(); });
        first.join();
        second.join();
        setHook(nullptr);
        int fromGrandchild[2];
        if (::pipe2(fromGrandchild, O_CLOEXEC) != 0) ::_exit(1);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            const std::uint32_t made = token();
            ::_exit(::write(fromGrandchild[1], &made, sizeof made) == sizeof made ? 0 : 1);
        }
        if (!test_support::readWithin(fromGrandchild[0], &tokens[2], sizeof tokens[2])) ::_exit(1);
        if (!waitChild(grandchild).exitedWith(0)) ::_exit(1);
        ::_exit(::write(told[1], tokens, sizeof tokens) == sizeof tokens ? 0 : 1);
    }
    ::close(told[1]);
    std::uint32_t tokens[3] = {};
    const bool read = test_support::readWithin(told[0], tokens, sizeof tokens, kHostBound);
    ::close(told[0]);
    const ChildEnd end = waitChild(child);
    if (!read || !end.exitedWith(0)) return faults + "the child's tokens did not come (the child: " + end.text() + ")";
    if (tokens[0] != tokens[1]) faults += "the child's two threads differ; ";
    if (tokens[0] == parent) faults += "the child's is its parent's; ";
    if (tokens[2] == tokens[0]) faults += "the grandchild's is the child's; ";
    if (tokens[2] == parent) faults += "the grandchild's is its grandparent's; ";
    if (tokens[2] == 0) faults += "the grandchild's is 0; ";
    return faults;
}

// A process's token is the same in each of its threads; a forked child
// makes its own, which differs from its parent's, and two of its threads
// that make it at once agree on it; the child's child makes another again:
// in this program's copy of the stand-ins, and in a fresh copy where the
// kernel zeroes the token's page in a child and where it refuses to.
TEST(ProcessToken, EachForkedGenerationMakesItsOwnAndItsThreadsAgreeOnIt) {
    EXPECT_EQ(tokenFaults(&winshim::processToken, &winshim::setProcessTokenHook), "") << "this program's copy";
    const test_support::TempDir folder;
    for (const KernelAdvice& advice : kKernelAdvice) {
        const std::string faults = withFreshCopy(
            advice, folder.path(),
            [](const WinshimCopy& copy) { return tokenFaults(copy.processToken, copy.setProcessTokenHook); },
            kHostBound);
        if (faults.rfind("not run", 0) == 0) GTEST_SKIP() << advice.what << ": " << faults;
        EXPECT_EQ(faults, "") << advice.what;
    }
}

// The bytes of this process's memory that a forked child finds zeroed, as
// the kernel lists them (VmFlags wf in /proc/self/smaps).
std::size_t wipedOnForkBytes() {
    std::ifstream smaps("/proc/self/smaps");
    std::size_t total = 0;
    std::size_t size = 0;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind("Size:", 0) == 0) size = std::stoul(line.substr(5)) * 1024;
        if (line.rfind("VmFlags:", 0) == 0 && (line + " ").find(" wf ") != std::string::npos) total += size;
    }
    return total;
}

// A copy of the stand-ins maps its token's page, a page of the system's
// size that a forked child finds zeroed, as it is loaded, before any call,
// and unmaps it as it is unloaded: loaded and unloaded again and again, it
// leaves no such page behind.
TEST(ProcessToken, ACopyMapsItsPageAsItIsLoadedAndUnmapsItAsItIsUnloaded) {
    const test_support::TempDir folder;
    const auto page = static_cast<std::size_t>(::getpagesize());
    const std::size_t before = wipedOnForkBytes();
    for (int load = 0; load < 3; ++load) {
        std::string file;
        {
            const LoadedWinshimCopy copy(folder.path());
            ASSERT_TRUE(copy) << copy.error();
            EXPECT_EQ(wipedOnForkBytes(), before + page) << "loaded";
            EXPECT_NE(copy->processToken(), 0u);
            EXPECT_EQ(wipedOnForkBytes(), before + page) << "its token made";
            Dl_info info{};
            ASSERT_NE(::dladdr(reinterpret_cast<const void*>(copy->processToken), &info), 0);
            file = info.dli_fname;
        }
        EXPECT_EQ(::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
        EXPECT_EQ(wipedOnForkBytes(), before) << "unloaded";
    }
}

constexpr int kBusyChildren = 100;
constexpr int kBusyThreads = 4;
constexpr std::chrono::minutes kBusyParentBound{5};

// One round of a busy thread's calls through the copy: it opens the key
// Busy and writes a value of its own through it (a write each), then makes
// a key of its own below it, whose change it holds while it edits it
// (written as it is closed). Empty, or the call that failed.
std::string busyRound(const WinshimCopy& copy, int thread, DWORD round) {
    const std::string own = "thread" + std::to_string(thread);
    const auto data = reinterpret_cast<const BYTE*>(&round);
    HKEY key = nullptr;
    if (const LONG opened = copy.openKey(copy.localMachine, "Busy", 0, KEY_ALL_ACCESS, &key)) {
        return "opening Busy: " + std::to_string(opened);
    }
    const LONG wrote = copy.setValue(key, own.c_str(), 0, REG_DWORD, data, sizeof round);
    const LONG closed = copy.closeKey(key);
    if (wrote || closed) return "writing " + own + ": " + std::to_string(wrote) + ", closing: " + std::to_string(closed);
    if (const LONG made = copy.createKey(copy.localMachine, ("Busy\\" + own).c_str(), 0, nullptr,
                                         REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)) {
        return "making Busy\\" + own + ": " + std::to_string(made);
    }
    LONG edited = ERROR_SUCCESS;
    for (int edit = 0; edit < 3 && edited == ERROR_SUCCESS; ++edit) {
        edited = copy.setValue(key, ("edit" + std::to_string(edit)).c_str(), 0, REG_DWORD, data, sizeof round);
    }
    const LONG written = copy.closeKey(key);
    if (edited || written) {
        return "editing Busy\\" + own + ": " + std::to_string(edited) + ", closing: " + std::to_string(written);
    }
    return {};
}

// Threads that make busy rounds through the copy, each held between two
// of its rounds while the copy's calls are not to be made.
class BusyThreads {
public:
    explicit BusyThreads(const WinshimCopy& copy) : m_copy(copy) {
        for (int thread = 0; thread < kBusyThreads; ++thread) m_threads.emplace_back([this, thread] { work(thread); });
    }
    // Stops them once they are held; left running (detached) where they
    // are not held within the bound, which stop answers.
    bool stop() {
        const bool held = hold();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads) held ? thread.join() : thread.detach();
        m_threads.clear();
        return held;
    }
    ~BusyThreads() {
        if (!m_threads.empty()) stop();
    }

    // Lets them go on, and waits until they have made rounds more rounds:
    // false where they did not within the bound.
    bool run(long rounds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = false;
        const long until = m_rounds + rounds;
        m_changed.notify_all();
        return m_changed.wait_for(lock, kStepBound, [&] { return m_rounds >= until; });
    }
    // Holds each as its round ends: false where they were not all held within the bound.
    bool hold() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        return m_changed.wait_for(lock, kStepBound, [&] { return m_holding == kBusyThreads; });
    }
    std::string failure() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }

private:
    void work(int thread) {
        for (DWORD round = 0;; ++round) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                ++m_holding;
                m_changed.notify_all();
                m_changed.wait(lock, [&] { return !m_held || m_stop; });
                --m_holding;
                if (m_stop) return;
            }
            const std::string failed = busyRound(m_copy, thread, round);
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_rounds;
            if (!failed.empty() && m_failure.empty()) m_failure = "thread " + std::to_string(thread) + " " + failed;
            m_changed.notify_all();
        }
    }

    const WinshimCopy& m_copy;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = true;
    bool m_stop = false;
    int m_holding = 0;
    long m_rounds = 0;
    std::string m_failure;
    std::vector<std::thread> m_threads;
};

// What a child of the busy parent has done, in memory it shares with it.
struct BusyChildSteps {
    std::atomic<int> done;     // 0: forked, 1: opened the key, 2: wrote, 3: closed it
    std::atomic<LONG> failed;  // the answer of the step that failed
};
constexpr const char* kBusyChildDone[] = {"did not open the key", "opened the key but did not write",
                                          "wrote but did not close the key", "closed the key"};

// A child of the busy parent: opens Busy and writes the value child<number> through it.
int busyChild(const WinshimCopy& copy, int number, BusyChildSteps& steps, pid_t parent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) return 90;
    const std::string name = "child" + std::to_string(number);
    const auto data = reinterpret_cast<const BYTE*>(&number);
    HKEY key = nullptr;
    LONG answer = copy.openKey(copy.localMachine, "Busy", 0, KEY_ALL_ACCESS, &key);
    if (answer == ERROR_SUCCESS) {
        steps.done = 1;
        answer = copy.setValue(key, name.c_str(), 0, REG_DWORD, data, sizeof number);
    }
    if (answer == ERROR_SUCCESS) {
        steps.done = 2;
        answer = copy.closeKey(key);
    }
    if (answer == ERROR_SUCCESS) {
        steps.done = 3;
        return 0;
    }
    steps.failed = answer;
    return 1;
}

// This process, through the copy's calls: busy threads, and this thread,
// which forks children one at a time, each as the threads are busy, and
// waits for it within the bound (the threads held meanwhile, so that the
// child meets only the locks it was forked with, not their next writes).
// Empty, or what went wrong first.
std::string runBusyParent(const WinshimCopy& copy) {
    void* const shared = ::mmap(nullptr, sizeof(BusyChildSteps) * kBusyChildren, PROT_READ | PROT_WRITE,
                                MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return "no shared memory";
    auto* const steps = static_cast<BusyChildSteps*>(shared);
    for (int child = 0; child < kBusyChildren; ++child) new (&steps[child]) BusyChildSteps{};
    const pid_t parent = ::getpid();
    BusyThreads busy(copy);
    for (int child = 0; child < kBusyChildren; ++child) {
        if (!busy.run(kBusyThreads)) return "the busy threads made no round within the bound: " + busy.failure();
        const pid_t made = ::fork();
        if (made == 0) ::_exit(busyChild(copy, child, steps[child], parent));
        const bool held = busy.hold();
        const ChildEnd end = waitChild(made, held ? kStepBound : std::chrono::milliseconds(0));
        if (!held) return "the busy threads were not held within the bound";
        if (!end.exitedWith(0)) {
            return "child " + std::to_string(child) + " of " + std::to_string(kBusyChildren) + " " +
                   kBusyChildDone[steps[child].done] +
                   (steps[child].failed ? " (answered " + std::to_string(steps[child].failed) + ")" : "") + ": " +
                   end.text();
        }
    }
    if (!busy.stop()) return "the busy threads did not stop within the bound";
    return busy.failure();
}

// A parent whose threads open keys and write through the stand-ins while
// it forks children, each of which opens a key and writes: every child
// does (none waits for a lock that a thread of its parent held as it was
// forked, which it does not have), and the store holds each one's value,
// where the kernel zeroes the token's page in a child and where it refuses
// to. A sanitizer's allocator is not left whole in a child forked while
// another thread allocates, as the C library's is, so this runs in the
// release build (scripts/test.sh).
TEST_F(RegistryTest, EveryChildOfABusyParentOpensAndWrites) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator may be held in a child forked while another thread allocates: run in the release build";
#endif
    for (const KernelAdvice& advice : kKernelAdvice) {
        SCOPED_TRACE(advice.what);
        fs::remove(m_store);
        ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Busy"), ERROR_SUCCESS);
        const std::string answer = withFreshCopy(advice, m_directory, runBusyParent, kBusyParentBound);
        if (answer.rfind("not run", 0) == 0) GTEST_SKIP() << answer;
        EXPECT_EQ(answer, "");
        std::vector<winshim::RegistryKeyValue> values;
        ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Busy", values), ERROR_SUCCESS);
        std::set<std::string> children;
        for (const auto& value : values) {
            if (value.name.rfind("child", 0) == 0) children.insert(value.name);
        }
        EXPECT_EQ(children.size(), std::size_t(kBusyChildren)) << "the children's values in the store";
    }
}

// A child forked while a thread of its parent changed what a lock guards
// (here the thread that forks, at an allocation it makes under the lock)
// takes the lock over and starts afresh, as what it was is not known whole
// there: the order of edits forgets what its parent had written, the
// handle table its handles.
TEST(ProcessLock, AChildForkedDuringAChangeStartsWhatItGuardsAfresh) {
    static winshim::registry::EditOrder* s_order = nullptr;
    static winshim::HandleTable<int>* s_table = nullptr;
    static std::unique_ptr<int> s_object;
    static void* s_handle = nullptr;
    static const std::string s_value("0\\key\0value", 11);
    static int (*s_inChild)() = nullptr;  // the child's exit code
    static pid_t s_child = -1;
    winshim::registry::EditOrder order;
    winshim::HandleTable<int> table;
    s_order = &order;
    s_table = &table;
    const struct {
        const char* what;
        void (*before)();
        void (*change)();  // allocates under the lock first
        int (*inChild)();  // 0 where the child finds it afresh
    } cases[] = {
        {"the order of edits, forked as it numbers an edit",
         [] {
             const std::uint64_t edit = s_order->begin();
             s_order->reserve(s_value);
             s_order->written(s_value, edit + 1);
         },
         [] { s_order->begin(); },
         [] { return s_order->superseded(s_value, 0) ? 1 : 0; }},
        {"the handle table, forked as it adds a handle",
         [] {
             s_handle = s_table->add(std::make_unique<int>(1));
             s_object = std::make_unique<int>(2);
         },
         [] { s_table->add(std::move(s_object)); },
         [] {
             int object = 0;
             return s_table->copy(s_handle, object) ? 1 : 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        s_inChild = c.inChild;
        s_child = -1;
        {
            allocation_probe::Scope probe;
            probe.atNextAllocation([] {
                s_child = ::fork();
                if (s_child == 0) ::_exit(s_inChild());
            });
            c.change();
        }
        ASSERT_GT(s_child, 0) << "no fork at an allocation under the lock";
        const ChildEnd end = waitChild(s_child);
        EXPECT_TRUE(end.exitedWith(0)) << "the child found what its parent was changing as it was (exit 1): "
                                       << end.text();
    }
}

// A system call that a traced child entered, handed to a tracer's eyes:
// false ends the child there.
using SystemCallSeen = std::function<bool(pid_t child, const __ptrace_syscall_info& call)>;

// What the kernel saw a child of this process do as it ran counted, after
// before: traced (PTRACE_SYSCALL) between two marks it makes by raising
// SIGUSR1, the system calls it entered, each handed to seen where given.
struct Traced {
    long calls = 0;       // -1 where the child cannot be traced
    std::string failure;  // what went wrong, else empty
};
Traced traceSystemCalls(const std::function<bool()>& before, const std::function<bool()>& counted,
                        const SystemCallSeen& seen = nullptr) {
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
    if (child < 0) return {0, "no fork"};
    constexpr std::chrono::minutes kTraceBound{2};
    test_support::KillAfter guard(child, kTraceBound);
    Traced traced;
    int marks = 0;
    bool ended = false;  // by seen
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, 0) != child) {
            if (errno == EINTR) continue;
            return {traced.calls, "waitpid failed"};
        }
        if (WIFEXITED(status)) {
            if (WEXITSTATUS(status) == 1) return {-1, {}};
            if (WEXITSTATUS(status) != 0) traced.failure = "before or counted failed";
            return traced;
        }
        if (WIFSIGNALED(status)) {
            if (ended) return traced;
            traced.failure = guard.fired()
                                 ? "the traced child did not end within " + std::to_string(kTraceBound.count()) + " min"
                                 : "the traced child was killed by signal " + std::to_string(WTERMSIG(status));
            return traced;
        }
        int signal = WSTOPSIG(status);
        if (signal == (SIGTRAP | 0x80)) {
            signal = 0;
            __ptrace_syscall_info call{};
            if (marks == 2 && ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) > 0 &&
                call.op == PTRACE_SYSCALL_INFO_ENTRY) {
                ++traced.calls;
                if (seen && !seen(child, call)) {
                    ended = true;
                    ::kill(child, SIGKILL);
                }
            }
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
        return traceSystemCalls(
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
    const Traced few = callsOfSets(2000);
    const Traced many = callsOfSets(10000);
    if (few.calls == -1 || many.calls == -1) GTEST_SKIP() << "a child cannot be traced here (ptrace)";
    ASSERT_EQ(few.failure, "");
    ASSERT_EQ(many.failure, "");
    EXPECT_LE(many.calls - few.calls, 100) << few.calls << " system calls for 2,000 sets, " << many.calls
                                           << " for 10,000";
}

// A write that finds another write of its own process under way (a thread
// of its own holding the writers' lock) waits for it 10 s at most, then
// answers ERROR_LOCK_VIOLATION: the wait it asks the kernel for (a futex
// with a timeout) is no longer. Read as the kernel is asked, the child
// ended there.
TEST_F(RegistryTest, AWriteWaitsForAnotherWriteOfItsProcessNoLongerThanAWriteWaits) {
    ASSERT_TRUE(StopThere::open());
    std::optional<timespec> asked;
    const Traced traced = traceSystemCalls(
        [] {
            winshim::setRegistryWriteHook([](const char*) { StopThere::here(); });
            std::thread([] { setValue(HKEY_LOCAL_MACHINE, "first", REG_DWORD, dword(1)); }).detach();
            return StopThere::reached();
        },
        [] { return setValue(HKEY_LOCAL_MACHINE, "second", REG_DWORD, dword(2)) == ERROR_LOCK_VIOLATION; },
        [&](pid_t child, const __ptrace_syscall_info& call) {
            if (call.entry.nr != SYS_futex || (call.entry.args[1] & FUTEX_CMD_MASK) != FUTEX_WAIT ||
                call.entry.args[3] == 0) {
                return true;
            }
            timespec timeout{};
            const iovec here{&timeout, sizeof timeout};
            const iovec there{reinterpret_cast<void*>(call.entry.args[3]), sizeof timeout};
            if (::process_vm_readv(child, &here, 1, &there, 1, 0) == ssize_t(sizeof timeout)) asked = timeout;
            return false;
        });
    if (traced.calls == -1) GTEST_SKIP() << "a child cannot be traced here (ptrace)";
    ASSERT_EQ(traced.failure, "");
    ASSERT_TRUE(asked) << "the write did not ask the kernel to wait with a timeout";
    const auto wait = std::chrono::seconds(asked->tv_sec) + std::chrono::nanoseconds(asked->tv_nsec);
    EXPECT_GT(wait, 0s);
    EXPECT_LE(wait, winshim::registry::kLockWait)
        << "asked to wait " << asked->tv_sec << " s " << asked->tv_nsec << " ns";
}

}  // namespace
}  // namespace registry_tests
