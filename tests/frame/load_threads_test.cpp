// The frame library's one load, on several threads of a host whose other
// threads fork children and reap every child (waitpid(-1)) and switch
// SIGCHLD between ignored and default; and a host that loads and unloads
// the module again and again while two threads fork. Built on its own with
// ThreadSanitizer (DTM_THREAD_CHECK) against the frame library itself,
// where an access to the frame's state that nothing orders fails it; the
// sanitized suite runs it as well.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "frame/error.h"
#include "frame/information.h"
#include "frame/module.h"

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>

#include <mutex>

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
// information object. Empty, or why it failed.
std::string useModule(const std::filesystem::path& module)
{
    try {
        const dtmframe::ModuleLibrary library(module);
        int answers = 0;
        dtmframe::forEachAnswer(dtmframe::DeviceInformation(library.createInformation()),
                                [&answers](const char*, const auto&) { ++answers; });
        if (answers == 0) return module.string() + ": no information answered";
    } catch (const dtmframe::FrameError& error) {
        return error.what();
    }
    return {};
}

// Forks a child that ends at once, then reaps whichever child of the
// process ends first, the trial program and the loader the frame asks
// among them, until told to stop, and then what is left of its own; counts
// what it reaped that it did not fork.
class Reaper {
public:
    Reaper() : m_thread([this] { run(); }) {}
    ~Reaper() { stop(); }
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    long forked() const { return m_forked; }
    long othersReaped() const { return m_othersReaped; }

private:
    void run()
    {
        while (!m_stop) {
            const pid_t child = ::fork();
            if (child == 0) ::_exit(0);
            if (child > 0) ++m_forked;
            pid_t reaped;
            while ((reaped = ::waitpid(-1, nullptr, 0)) < 0 && errno == EINTR) {
            }
            if (reaped > 0 && reaped != child) ++m_othersReaped;
        }
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long> m_forked{0};
    std::atomic<long> m_othersReaped{0};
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

// Forks children that exec /bin/true until told to stop, waiting for each
// (which the reaper may have reaped first).
class ExecingForker {
public:
    ExecingForker() : m_thread([this] { run(); }) {}
    ~ExecingForker() { stop(); }
    ExecingForker(const ExecingForker&) = delete;
    ExecingForker& operator=(const ExecingForker&) = delete;
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    long forked() const { return m_forked; }

private:
    void run()
    {
        while (!m_stop) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::execl("/bin/true", "true", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (child < 0) continue;
            ++m_forked;
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long> m_forked{0};
    std::thread m_thread;
};

// A host that loads and unloads the module a few hundred times, every tenth
// time a fresh copy of it, while one thread forks and reaps every child and
// another forks and execs: the module runs none of its code in a fork (it
// registers nothing with the process), so no fork finds it half unloaded,
// and the host runs to its end with every load made.
TEST(LoadThreads, AHostThatUnloadsTheModuleWhileThreadsForkRunsToItsEnd)
{
    constexpr int kLoads = 200;
    constexpr int kFreshEvery = 10;
    std::vector<std::string> failures;
    Reaper reaper;
    ExecingForker execing;
    for (int load = 0; load < kLoads; ++load) {
        std::string failure;
        if (load % kFreshEvery == kFreshEvery - 1) {
            const FreshCopy copy("unload-" + std::to_string(load));
            failure = useModule(copy.path());
        } else {
            failure = useModule(TVQ_MODULE_PATH);
        }
        if (!failure.empty()) failures.push_back(std::move(failure));
    }
    execing.stop();
    reaper.stop();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    EXPECT_GT(reaper.forked(), 0);
    EXPECT_GT(execing.forked(), 0);
}

// Each loader loads the module itself (which all share, tried once and
// remembered once it has not changed for seconds) and a copy of its own
// (checked and tried at each load), a few rounds each, while the host
// reaps every child and ignores SIGCHLD at times: every load succeeds.
TEST(LoadThreads, EveryLoadOfAForkingReapingHostSucceeds)
{
    std::vector<std::deque<FreshCopy>> copies(kLoaders);
    for (int loader = 0; loader < kLoaders; ++loader)
        for (int round = 0; round < kRounds; ++round)
            copies[loader].emplace_back(std::to_string(loader) + "-" + std::to_string(round));
    std::vector<std::vector<std::string>> failures(kLoaders);
    Reaper reaper;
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
                    for (const std::filesystem::path& module : {std::filesystem::path(TVQ_MODULE_PATH), copy.path()})
                        if (std::string failure = useModule(module); !failure.empty())
                            failures[loader].push_back(std::move(failure));
                done.arrive_and_wait();
            });
        for (std::thread& thread : loaders) thread.join();
    }
    reaper.stop();
    childSignal.stop();
    for (int loader = 0; loader < kLoaders; ++loader)
        EXPECT_TRUE(failures[loader].empty()) << "loader " << loader << ": " << ::testing::PrintToString(failures[loader]);
    // The host did what it was meant to meanwhile.
    EXPECT_GT(reaper.forked(), 0);
    EXPECT_GT(reaper.othersReaped(), 0) << "the host reaped no child of the frame's";
    EXPECT_GT(childSignal.switched(), 1);
}

}  // namespace load_threads
