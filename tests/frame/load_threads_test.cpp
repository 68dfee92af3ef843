// The frame library's one load, on several threads of a host whose other
// threads fork children and reap every child (waitpid(-1)) and switch
// SIGCHLD between ignored and default; and a host that loads and unloads
// the module again and again, two threads forking as each load starts and
// as it unloads. Built on its own with ThreadSanitizer (DTM_THREAD_CHECK)
// against the frame library itself, where an access to the frame's state
// that nothing orders fails it; the sanitized suite runs it as well. The
// forks are counted by the loads they meet, not by how long the loads run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <latch>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "frame/error.h"
#include "frame/information.h"
#include "frame/module.h"

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>

// The loader makes a module's link map, runs its constructors and, at its
// last close, its destructors, each under a lock of its own, which
// ThreadSanitizer does not see: what one thread's load of a module wrote
// (the link map the frame reads, the module's globals) would look
// unordered with what another thread does after its own load of the same
// module, and a module mapped where another was closed would look written
// by that one's threads. This host takes a lock of its own for as long
// around each dlopen and dlclose, so that ThreadSanitizer sees the order
// the loader keeps, and no other.
namespace load_threads {
std::recursive_mutex& loaderLock()
{
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace load_threads

extern "C" void* dlopen(const char* file, int mode)
{
    using Open = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "dlopen"));
    const std::lock_guard lock(load_threads::loaderLock());
    return next(file, mode);
}

extern "C" int dlclose(void* handle)
{
    using Close = int (*)(void*);
    static const auto next = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "dlclose"));
    const std::lock_guard lock(load_threads::loaderLock());
    return next(handle);
}
#endif

namespace load_threads {

constexpr int kLoaders = 8;
constexpr int kRounds = 2;

// A copy of the module beside it (where it finds the object library and
// the trial program), a file this process has not tried; removed with the
// object.
class FreshCopy {
public:
    explicit FreshCopy(const std::string& name)
        : m_path(std::filesystem::path(TVQ_MODULE_PATH).parent_path() /
                 ("load-threads-" + std::to_string(::getpid()) + "-" + name + ".so"))
    {
        std::filesystem::copy_file(TVQ_MODULE_PATH, m_path, std::filesystem::copy_options::overwrite_existing);
    }
    ~FreshCopy() { std::filesystem::remove(m_path); }
    FreshCopy(const FreshCopy&) = delete;
    FreshCopy& operator=(const FreshCopy&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A load of the module through the frame library, and the answers of its
// information object; beforeUnload runs once they are answered, just before
// the module is let go. Empty, or why it failed.
std::string useModule(const std::filesystem::path& module, const std::function<void()>& beforeUnload = {})
{
    try {
        const dtmframe::ModuleLibrary library(module);
        int answers = 0;
        dtmframe::forEachAnswer(dtmframe::DeviceInformation(library.createInformation()),
                                [&answers](const char*, const auto&) { ++answers; });
        if (answers == 0) return module.string() + ": no information answered";
        if (beforeUnload) beforeUnload();
    } catch (const dtmframe::FrameError& error) {
        return error.what();
    }
    return {};
}

// The exit code of the host's own children that end at once; no process
// of the frame's ends with it.
constexpr int kHostChildCode = 86;

// Reaps whichever child of the process ends (waitpid(-1)), the frame's
// among them, from start to stop: a child of its own that waits for the
// stop keeps it waiting. Counts the children it reaped that did not end
// with the host's code.
class Reaper {
public:
    Reaper()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
        m_parked = ::fork();
        if (m_parked == 0) {
            ::close(ends[1]);
            char byte;
            while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        const int error = errno;
        ::close(ends[0]);
        m_release = ends[1];
        try {
            if (m_parked < 0) throw std::system_error(error, std::generic_category(), "fork");
            m_thread = std::thread([this] { run(); });
        } catch (...) {
            releaseParked();
            while (m_parked > 0 && ::waitpid(m_parked, nullptr, 0) < 0 && errno == EINTR) {
            }
            throw;
        }
    }
    ~Reaper() { stop(); }
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;
    // Ends the child it keeps and waits until every child has been reaped.
    void stop()
    {
        releaseParked();
        if (m_thread.joinable()) m_thread.join();
    }
    long othersReaped() const { return m_othersReaped; }

private:
    void run()
    {
        for (;;) {
            int status = 0;
            const pid_t reaped = ::waitpid(-1, &status, 0);
            if (reaped == m_parked) break;
            if (reaped > 0) {
                if (!WIFEXITED(status) || WEXITSTATUS(status) != kHostChildCode) ++m_othersReaped;
            } else if (errno != EINTR) {
                break;  // none left: SIGCHLD ignored, the one it kept was reaped
            }
        }
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }

    void releaseParked()
    {
        if (m_release >= 0) ::close(m_release);
        m_release = -1;
    }

    int m_release = -1;  // the pipe the child it keeps waits on
    pid_t m_parked = -1;
    std::atomic<long> m_othersReaped{0};
    std::thread m_thread;
};

// Forks a few children at each point of the host's work that it is
// handed, and waits for the next point in between: the children end at
// once (with the host's code) or exec /bin/true, and the reaper reaps them.
// Stopped, it first forks for every point handed.
class PointForker {
public:
    enum Child { Exits, Execs };
    PointForker(Child child, int forksPerPoint)
        : m_child(child), m_forksPerPoint(forksPerPoint), m_thread([this] { run(); })
    {
    }
    ~PointForker() { stop(); }
    PointForker(const PointForker&) = delete;
    PointForker& operator=(const PointForker&) = delete;
    void hand()
    {
        const std::lock_guard lock(m_mutex);
        ++m_handed;
        m_changed.notify_all();
    }
    // Until the forks of every point handed are made.
    void awaitForks()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_made == m_handed; });
    }
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
    }
    long forked() const { return m_forked; }

private:
    void run()
    {
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_made < m_handed || m_stop; });
                if (m_made == m_handed) return;
            }
            for (int made = 0; made < m_forksPerPoint; ++made)
                if (forkChild()) ++m_forked;
            const std::lock_guard lock(m_mutex);
            ++m_made;
            m_changed.notify_all();
        }
    }
    bool forkChild() const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (m_child == Execs) ::execl("/bin/true", "true", static_cast<char*>(nullptr));
            ::_exit(kHostChildCode);
        }
        return child > 0;
    }

    const Child m_child;
    const int m_forksPerPoint;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_handed = 0;
    long m_made = 0;
    bool m_stop = false;
    std::atomic<long> m_forked{0};
    std::thread m_thread;
};

// Switches SIGCHLD between ignored and its default until told to stop, then
// puts back what the process had.
class ChildSignalSwitch {
public:
    ChildSignalSwitch() : m_thread([this] { run(); }) {}
    ~ChildSignalSwitch() { stop(); }
    ChildSignalSwitch(const ChildSignalSwitch&) = delete;
    ChildSignalSwitch& operator=(const ChildSignalSwitch&) = delete;
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    long switched() const { return m_switched; }

private:
    void run()
    {
        struct sigaction before {};
        ::sigaction(SIGCHLD, nullptr, &before);
        for (bool ignore = true; !m_stop; ignore = !ignore) {
            struct sigaction action {};
            action.sa_handler = ignore ? SIG_IGN : SIG_DFL;
            ::sigaction(SIGCHLD, &action, nullptr);
            ++m_switched;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::sigaction(SIGCHLD, &before, nullptr);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long> m_switched{0};
    std::thread m_thread;
};

// A host that loads and unloads the module a few hundred times, every tenth
// time a fresh copy of it, while two threads fork a few children as each
// load starts and again as it unloads, one's children ending at once and
// the other's execing, and a third reaps every child: the module runs none
// of its code in a fork (it registers nothing with the process), so no fork
// finds it half unloaded or gone, and the host runs to its end with every
// load made.
TEST(LoadThreads, AHostThatUnloadsTheModuleWhileThreadsForkRunsToItsEnd)
{
    constexpr int kLoads = 200;
    constexpr int kFreshEvery = 10;
    constexpr int kForksPerPoint = 1;
    std::vector<std::string> failures;
    Reaper reaper;
    PointForker exiting(PointForker::Exits, kForksPerPoint);
    PointForker execing(PointForker::Execs, kForksPerPoint);
    // The forks of one point are made before the next is handed.
    const auto point = [&] {
        for (PointForker* forker : {&exiting, &execing}) forker->awaitForks();
        for (PointForker* forker : {&exiting, &execing}) forker->hand();
    };
    for (int load = 0; load < kLoads; ++load) {
        std::string failure;
        point();
        if (load % kFreshEvery == kFreshEvery - 1) {
            const FreshCopy copy("unload-" + std::to_string(load));
            failure = useModule(copy.path(), point);
        } else {
            failure = useModule(TVQ_MODULE_PATH, point);
        }
        if (!failure.empty()) failures.push_back(std::move(failure));
    }
    exiting.stop();
    execing.stop();
    reaper.stop();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    // Each load and each unload met the forks.
    EXPECT_EQ(exiting.forked(), 2 * kLoads * kForksPerPoint);
    EXPECT_EQ(execing.forked(), 2 * kLoads * kForksPerPoint);
}

// Each loader loads the module itself (which all share, tried once and
// remembered once it has not changed for seconds) and a copy of its own
// (checked and tried at each load), a few rounds each, while the host
// forks a child as each load starts, reaps every child and ignores SIGCHLD
// at times: every load succeeds.
TEST(LoadThreads, EveryLoadOfAForkingReapingHostSucceeds)
{
    std::vector<std::deque<FreshCopy>> copies(kLoaders);
    for (int loader = 0; loader < kLoaders; ++loader)
        for (int round = 0; round < kRounds; ++round)
            copies[loader].emplace_back(std::to_string(loader) + "-" + std::to_string(round));
    std::vector<std::vector<std::string>> failures(kLoaders);
    Reaper reaper;
    PointForker forker(PointForker::Exits, 1);
    ChildSignalSwitch childSignal;
    {
        // No loader ends before the others are done: the stack of a thread
        // that ended is freed, and the loader may map a module there, which
        // would look written by that thread.
        std::latch done(kLoaders);
        std::vector<std::thread> loaders;
        for (int loader = 0; loader < kLoaders; ++loader)
            loaders.emplace_back([&, loader] {
                for (const FreshCopy& copy : copies[loader])
                    for (const std::filesystem::path& module : {std::filesystem::path(TVQ_MODULE_PATH), copy.path()}) {
                        forker.hand();
                        if (std::string failure = useModule(module); !failure.empty())
                            failures[loader].push_back(std::move(failure));
                    }
                done.arrive_and_wait();
            });
        for (std::thread& thread : loaders) thread.join();
    }
    forker.stop();
    childSignal.stop();
    reaper.stop();
    for (int loader = 0; loader < kLoaders; ++loader)
        EXPECT_TRUE(failures[loader].empty()) << "loader " << loader << ": " << ::testing::PrintToString(failures[loader]);
    // The host did what it was meant to meanwhile.
    EXPECT_EQ(forker.forked(), kLoaders * kRounds * 2);
    EXPECT_GT(reaper.othersReaped(), 0) << "the host reaped no child of the frame's";
    EXPECT_GT(childSignal.switched(), 1);
}

}  // namespace load_threads
