// The registry store's writers' lock: writers of several processes and
// threads, the wait for a lock another process holds, keys opened to
// read, and the lock file opened through no link.
#include "engine/allocation_probe.h"
#include "registry_fixture.h"
#include "support/test_seed.h"
#include "posix/file_descriptor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <random>
#include <mutex>
#include <condition_variable>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace registry_tests {
namespace {

// Writers in four processes, each waiting for the writers' lock as long as
// it takes (on a clock that stands still), lose none of each other's values.
TEST_F(RegistryTest, ConcurrentWritersLoseNoUpdate) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Shared", key), ERROR_SUCCESS);
    }
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 20;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        if (child == 0) {
            static const winshim::RegistryClock standingStill{
                [] { return std::chrono::steady_clock::time_point{}; },
                [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }};
            winshim::setRegistryClock(&standingStill);
            Key key;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Shared", 0, KEY_WRITE, key.out()) != ERROR_SUCCESS) _exit(1);
            for (int i = 0; i < kValuesEach; ++i) {
                const std::string name = std::to_string(writer) + "-" + std::to_string(i);
                if (setValue(key.handle, name.c_str(), REG_DWORD, dword(static_cast<DWORD>(i))) != ERROR_SUCCESS) {
                    _exit(2);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::vector<winshim::RegistryKeyValue> values;
    ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Shared", values), ERROR_SUCCESS);
    std::map<std::string, std::string> found;
    for (const winshim::RegistryKeyValue& value : values) found[value.name] = value.data;
    std::map<std::string, std::string> expected;
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int i = 0; i < kValuesEach; ++i) {
            expected[std::to_string(writer) + "-" + std::to_string(i)] = dword(static_cast<DWORD>(i));
        }
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(values.size(), expected.size());
}

// Another process's writers' lock is named at once, without the wait a
// write would go through.
TEST_F(RegistryTest, AHeldWritersLockIsNamedAtOnce) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key), ERROR_SUCCESS);
    }
    const std::string lockFile = m_store.string() + ".lock";
    posixio::FileDescriptor lock(open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(flock(lock.get(), LOCK_EX), 0);
    LockClock::install();
    EXPECT_EQ(winshim::registryWriteProblem(),
              lockFile + ": another process holds the writers' lock (a write waits 10 s for it at most)");
    EXPECT_EQ(LockClock::paused, 0ms);
    lock.reset();
    EXPECT_EQ(winshim::registryWriteProblem(), "");
}

// Once a write's wait for another process's writers' lock has run out, the
// next writes through the keys of the same connection (values written
// through a key opened, each one change) try the lock without waiting, until one of them gets it: a
// lock held throughout costs them one wait, not one each. Another
// connection, and each write through a predefined root, waits on its own.
TEST_F(RegistryTest, TheWritesOfOneConnectionShareOneWaitForTheLock) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);
    const std::string lockFile = m_store.string() + ".lock";
    posixio::FileDescriptor lock(open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
    const auto holdTheLock = [&] {
        lock.reset(open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
        return flock(lock.get(), LOCK_EX) == 0;
    };
    ASSERT_TRUE(holdTheLock());
    // The other process lets the lock go 12 s into the waits.
    LockClock::install();
    LockClock::onPause = [&] {
        if (LockClock::paused >= 12s) lock.reset();
    };

    Key machine;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.out()), ERROR_SUCCESS);
    Key device;
    ASSERT_EQ(RegOpenKeyExA(machine.handle, kDeviceKey, 0, KEY_WRITE, device.out()), ERROR_SUCCESS);
    for (const char* name : {"DLLPATH", "Description", "TechnicalDescription", "BottomBarStyle", "Other"}) {
        EXPECT_EQ(setValue(device.handle, name, REG_DWORD, dword(1)), ERROR_LOCK_VIOLATION) << name;
    }
    EXPECT_EQ(LockClock::paused, 10s);
    EXPECT_EQ(readBytes(m_store), before);

    Key other;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, other.out()), ERROR_SUCCESS);
    EXPECT_EQ(setValue(other.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    std::chrono::milliseconds waited = LockClock::paused;
    EXPECT_GE(waited, 12s);

    // The first connection gets the lock again, and waits in full again.
    LockClock::onPause = nullptr;
    EXPECT_EQ(setValue(device.handle, "DLLPATH", REG_DWORD, dword(1)), ERROR_SUCCESS);
    ASSERT_TRUE(holdTheLock());
    EXPECT_EQ(setValue(device.handle, "DLLPATH", REG_DWORD, dword(2)), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(LockClock::paused - waited, 10s);

    waited = LockClock::paused;
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(2)), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(2)), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(LockClock::paused - waited, 20s);
}

// While another process holds the writers' lock, each write of this
// process waits for it on its own, none behind a lock of this process that
// another writing thread holds: writes through a predefined root, closes
// of keys that hold a change and values set at once through one connection,
// on eight threads, all reach the wait for the other process; and a read
// through that connection answers while they wait. Each write then fails
// once its own 10 s have run out.
TEST_F(RegistryTest, NoWriteWaitsBehindAnotherAndNoReadWaitsWhileAnotherProcessHoldsTheLock) {
    const test_support::HangGuard guard("writers and a reader while another process holds the writers' lock");
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Opened"), ERROR_SUCCESS);
    const std::string before = readBytes(m_store);
    const std::string lockFile = m_store.string() + ".lock";
    posixio::FileDescriptor lock(open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(flock(lock.get(), LOCK_EX), 0);

    // The clock of the waits: a pause holds its thread until the gate is
    // opened (or the hang bound has passed), then moves the time on.
    static std::mutex s_mutex;
    static std::condition_variable s_changed;
    static std::set<std::thread::id> s_waiting;
    static bool s_open = false;
    static std::chrono::steady_clock::time_point s_time{};
    s_waiting.clear();
    s_open = false;
    static const winshim::RegistryClock gated{
        [] {
            const std::lock_guard hold(s_mutex);
            return s_time;
        },
        [](std::chrono::milliseconds duration) {
            std::unique_lock hold(s_mutex);
            s_waiting.insert(std::this_thread::get_id());
            s_changed.notify_all();
            s_changed.wait_for(hold, kHangBound, [] { return s_open; });
            s_time += duration;
        }};
    winshim::setRegistryClock(&gated);

    Key connection;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
    Key held;
    ASSERT_EQ(createKey(connection.handle, "Held", held), ERROR_SUCCESS);
    ASSERT_EQ(setValue(held.handle, "held", REG_DWORD, dword(1)), ERROR_SUCCESS);
    const std::function<LONG(int)> writes[] = {
        [](int i) { return setValue(HKEY_LOCAL_MACHINE, ("root" + std::to_string(i)).c_str(), REG_DWORD, dword(1)); },
        [&](int i) {
            Key key;
            LONG result = createKey(connection.handle, ("Made" + std::to_string(i)).c_str(), key);
            if (result == ERROR_SUCCESS) result = setValue(key.handle, "v", REG_DWORD, dword(1));
            return result == ERROR_SUCCESS ? RegCloseKey(std::exchange(key.handle, nullptr)) : result;
        },
        [&](int i) {
            Key key;
            const LONG opened = RegOpenKeyExA(connection.handle, "Opened", 0, KEY_WRITE, key.out());
            return opened == ERROR_SUCCESS ? setValue(key.handle, ("v" + std::to_string(i)).c_str(), REG_DWORD, dword(1))
                                           : opened;
        },
    };
    constexpr int kWriters = 8;
    std::vector<LONG> results(kWriters, ERROR_SUCCESS);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        // Four through the root, two closes and two values through the connection.
        const auto& write = writes[i < 4 ? 0 : i < 6 ? 1 : 2];
        writers.emplace_back([&, i] { results[i] = write(i); });
    }
    std::size_t waiting = 0;
    {
        std::unique_lock hold(s_mutex);
        s_changed.wait_for(hold, kHangBound, [] { return s_waiting.size() == kWriters; });
        waiting = s_waiting.size();
    }
    EXPECT_EQ(waiting, std::size_t{kWriters}) << "writers that did not reach the wait for the other process's lock "
                                                 "within "
                                              << kHangBound.count() << " s wait behind a lock of this process";
    // A read through the connection, on a thread of its own, answers while
    // they wait.
    std::promise<ValueRead> read;
    std::future<ValueRead> answer = read.get_future();
    std::thread reader([&] { read.set_value(queryValue(held.handle, "held")); });
    if (answer.wait_for(kHangBound) == std::future_status::ready) {
        EXPECT_EQ(answer.get().data, dword(1));
    } else {
        ADD_FAILURE() << "waited " << kHangBound.count() << " s for a read through the connection while writers wait";
    }
    {
        const std::lock_guard hold(s_mutex);
        s_open = true;
    }
    s_changed.notify_all();
    reader.join();
    for (std::thread& writer : writers) writer.join();
    for (int i = 0; i < kWriters; ++i) EXPECT_EQ(results[i], ERROR_LOCK_VIOLATION) << "writer " << i;
    EXPECT_EQ(readBytes(m_store), before);
}

// A key opened to read takes no writers' lock, whether RegCreateKeyExA or
// RegOpenKeyExA opened it: while another process holds the lock, it opens
// and reads at once; and while this process holds it open, another
// process's write does not wait for it.
TEST_F(RegistryTest, AKeyOpenedToReadTakesNoWritersLock) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    }
    const std::string lockFile = m_store.string() + ".lock";
    posixio::FileDescriptor lock(open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(flock(lock.get(), LOCK_EX), 0);
    LockClock::install();
    const struct {
        const char* what;
        std::function<LONG(Key& key)> open;
    } opens[] = {
        {"made by RegCreateKeyExA to read",
         [](Key& key) {
             DWORD disposition = 0;
             const LONG created = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kDeviceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                  KEY_READ, nullptr, key.out(), &disposition);
             return created == ERROR_SUCCESS && disposition != REG_OPENED_EXISTING_KEY ? -1 : created;
         }},
        {"opened by RegOpenKeyExA to read",
         [](Key& key) { return RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_READ, key.out()); }},
        {"made by RegCreateKeyExA to write, nothing written",
         [](Key& key) { return createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key); }},
    };
    for (const auto& way : opens) {
        SCOPED_TRACE(way.what);
        Key key;
        ASSERT_EQ(way.open(key), ERROR_SUCCESS);
        EXPECT_EQ(queryValue(key.handle, "v").data, dword(1));
        EXPECT_EQ(RegCloseKey(std::exchange(key.handle, nullptr)), ERROR_SUCCESS);
        EXPECT_EQ(LockClock::paused, 0ms);
    }
    lock.reset();

    Key held;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kDeviceKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr,
                              held.out(), nullptr),
              ERROR_SUCCESS);
    const int wrote = inChild([] {
        LockClock::install();
        if (setValue(HKEY_LOCAL_MACHINE, "w", REG_DWORD, dword(2)) != ERROR_SUCCESS) return 1;
        return LockClock::paused == 0ms ? 0 : 2;
    });
    EXPECT_EQ(wrote, 0);
    EXPECT_EQ(queryValue(held.handle, "v").data, dword(1));
}

// Threads of one process that write at the same time each through keys of
// their own, made and closed again and again, take the writers' lock one
// after another: none waits on the lock that another one holds, and each
// write is kept.
TEST_F(RegistryTest, ThreadsOfOneProcessWriteOneAfterAnother) {
    const test_support::HangGuard guard("four threads writing keys of their own");
    static std::atomic<int> s_pauses{0};
    s_pauses = 0;
    static const winshim::RegistryClock counting{
        [] { return std::chrono::steady_clock::now(); },
        [](std::chrono::milliseconds duration) {
            ++s_pauses;
            std::this_thread::sleep_for(duration);
        }};
    winshim::setRegistryClock(&counting);
    constexpr int kThreads = 4;
    constexpr int kWritesEach = 10;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread, &failures] {
            for (int write = 0; write < kWritesEach; ++write) {
                Key key;
                const std::string path = "T" + std::to_string(thread) + "\\" + std::to_string(write);
                if (createKey(HKEY_LOCAL_MACHINE, path.c_str(), key) != ERROR_SUCCESS ||
                    setValue(key.handle, "v", REG_DWORD, dword(static_cast<DWORD>(write))) != ERROR_SUCCESS ||
                    RegCloseKey(std::exchange(key.handle, nullptr)) != ERROR_SUCCESS) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(s_pauses, 0) << "a write waited on the lock of another thread of this process";
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int write = 0; write < kWritesEach; ++write) {
            const std::string path = "T" + std::to_string(thread) + "\\" + std::to_string(write);
            std::vector<winshim::RegistryKeyValue> values;
            ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, path.c_str(), values), ERROR_SUCCESS) << path;
            ASSERT_EQ(values.size(), 1u) << path;
            EXPECT_EQ(values[0].data, dword(static_cast<DWORD>(write))) << path;
        }
    }
}

// A host that forks without exec while a thread of its own writes, and then
// ends, during that write or after it, leaves the child no part of the
// writers' lock: the child's own write is made at once, without waiting on
// the order of its parent's writes, and so is another process's write, made
// while the child lives when the host's write was done (its lock let go
// before its descriptor was closed), else once the child has written (its
// write closes the copy of the descriptor it was forked with). A child made
// by _Fork holds nothing once the write is done either.
TEST_F(RegistryTest, AChildForkedDuringAWriteKeepsNoLock) {
    const struct {
        const char* what;
        bool fork;             // fork, else _Fork
        bool endsDuringWrite;  // the host ends while its write waits before the rename
    } cases[] = {
        {"forked, the host ending after its write", true, false},
        {"forked, the host ending during its write", true, true},
        {"made by _Fork, the host ending after its write", false, false},
    };
    // The children's children are reaped here once the host has ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct Reaping {
        ~Reaping() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    } const reaping;
    static int s_writing[2];  // the host's write is under way
    static int s_goOn[2];     // the host's write may go on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_store);
        int forked[2];   // the child's process ID, from the host
        int go[2];       // the child may write (or end)
        int outcome[2];  // the child's write
        ASSERT_EQ(::pipe2(s_writing, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(s_goOn, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(forked, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(outcome, O_CLOEXEC), 0);
        const pid_t host = ::fork();
        if (host == 0) {
            winshim::setRegistryWriteHook([](const char*) {
                char byte = 0;
                if (::write(s_writing[1], "w", 1) != 1 || ::read(s_goOn[0], &byte, 1) != 1) ::_exit(10);
            });
            std::thread writer([] { setValue(HKEY_LOCAL_MACHINE, "host", REG_DWORD, dword(1)); });
            char byte = 0;
            if (::read(s_writing[0], &byte, 1) != 1) ::_exit(11);
            const pid_t child = c.fork ? ::fork() : ::_Fork();
            if (child == 0) {
                if (::read(go[0], &byte, 1) != 1 || !c.fork) ::_exit(0);
                winshim::setRegistryWriteHook(nullptr);
                LockClock::install();
                const LONG wrote = setValue(HKEY_LOCAL_MACHINE, "child", REG_DWORD, dword(3));
                const int result = wrote != ERROR_SUCCESS ? int(wrote) : LockClock::paused == 0ms ? 0 : -1;
                ::_exit(::write(outcome[1], &result, sizeof result) == sizeof result ? 0 : 12);
            }
            if (::write(forked[1], &child, sizeof child) != sizeof child) ::_exit(13);
            if (!c.endsDuringWrite) {
                if (::write(s_goOn[1], "g", 1) != 1) ::_exit(14);
                writer.join();
            }
            ::_exit(0);
        }
        for (const int end : {s_writing[0], s_writing[1], s_goOn[0], s_goOn[1], forked[1], go[0], outcome[1]}) {
            ::close(end);
        }
        pid_t child = -1;
        ASSERT_EQ(::read(forked[0], &child, sizeof child), ssize_t(sizeof child));
        ::close(forked[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(host, &status, 0), host);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        // The child lives, waiting for its word.
        const auto otherWrite = [] {
            LockClock::install();
            EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "other", REG_DWORD, dword(2)), ERROR_SUCCESS);
            EXPECT_EQ(LockClock::paused, 0ms);
        };
        if (!c.endsDuringWrite) otherWrite();
        EXPECT_EQ(::write(go[1], "g", 1), 1);
        ::close(go[1]);
        int result = 1;
        const ssize_t told = ::read(outcome[0], &result, sizeof result);
        ::close(outcome[0]);
        if (c.endsDuringWrite) otherWrite();
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::set<std::string> names;
        std::vector<winshim::RegistryKeyValue> values;
        ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "", values), ERROR_SUCCESS);
        for (const auto& value : values) names.insert(value.name);
        std::set<std::string> expected{"other"};
        if (!c.endsDuringWrite) expected.insert("host");
        if (c.fork) {
            EXPECT_EQ(told, ssize_t(sizeof result));
            EXPECT_EQ(result, 0) << "the child's write (-1: made after a wait)";
            expected.insert("child");
        }
        EXPECT_EQ(names, expected);
    }
}

// A child forked while a thread of its parent works through a connection
// (RegConnectRegistryA) finds every lock of the store's code free, the
// connection's too: writing through that connection it ends, its write kept
// beside the parent's. The thread is forked from as it reads the store for a
// key it makes through the connection (holding the connection's lock), or
// as its close writes the change the connection held (holding the writers'
// lock); the child writes once the parent's write is done.
TEST_F(RegistryTest, AChildForkedWhileItsParentWorksThroughAConnectionWritesThroughIt) {
    const test_support::HangGuard guard("a parent's write and its child's through one connection");
    static int s_inside[2];  // the parent's thread is where it is forked from
    static int s_goOn[2];    // it may go on
    const auto pauseThere = +[](const char*) {
        char byte = 0;
        if (::write(s_inside[1], "i", 1) != 1 || ::read(s_goOn[0], &byte, 1) != 1) std::abort();
    };
    const struct {
        const char* what;
        bool writing;  // forked during the close's write, else during the key's read
    } cases[] = {
        {"forked as the parent reads the store", false},
        {"forked as the parent writes its change", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_store);
        ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Key"), ERROR_SUCCESS);
        int go[2];  // the child may write
        ASSERT_EQ(::pipe2(s_inside, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(s_goOn, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        Key connection;
        ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
        // Makes a key through the connection, sets its value and closes it.
        const auto writeThrough = [&connection](const char* name) {
            Key key;
            LONG result = createKey(connection.handle, name, key);
            if (result == ERROR_SUCCESS) result = setValue(key.handle, "v", REG_DWORD, dword(1));
            if (result == ERROR_SUCCESS) result = RegCloseKey(std::exchange(key.handle, nullptr));
            return result;
        };
        if (c.writing) {
            winshim::setRegistryWriteHook(pauseThere);
        } else {
            winshim::setRegistryReadHook(pauseThere);
        }
        LONG parentWrote = ERROR_BADDB;
        std::thread parent([&] { parentWrote = writeThrough("Parent"); });
        char byte = 0;
        ASSERT_EQ(::read(s_inside[0], &byte, 1), 1);
        const pid_t child = ::fork();
        if (child == 0) {
            winshim::setRegistryReadHook(nullptr);
            winshim::setRegistryWriteHook(nullptr);
            if (::read(go[0], &byte, 1) != 1) ::_exit(2);
            const LONG wrote = writeThrough("Child");
            ::_exit(wrote == ERROR_SUCCESS ? 0 : 3);
        }
        winshim::setRegistryReadHook(nullptr);
        winshim::setRegistryWriteHook(nullptr);
        EXPECT_EQ(::write(s_goOn[1], "g", 1), 1);
        parent.join();
        EXPECT_EQ(parentWrote, ERROR_SUCCESS);
        EXPECT_EQ(::write(go[1], "g", 1), 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (const int end : {s_inside[0], s_inside[1], s_goOn[0], s_goOn[1], go[0], go[1]}) ::close(end);
        for (const char* key : {"Parent", "Child"}) {
            std::vector<winshim::RegistryKeyValue> values;
            EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, key, values), ERROR_SUCCESS) << key;
            EXPECT_EQ(values.size(), 1u) << key;
        }
    }
}

// A child forked while a key of its parent's connection holds a change
// (made, given a value, not closed) writes through that connection on its
// own: a key it makes, and a key it opens, each given a value and closed,
// reach the store as each call answers, whether the parent's change is
// held by the thread that forks or by another one; the parent's change is
// its own, written by the parent alone.
TEST_F(RegistryTest, AChildForkedWhileItsParentHoldsAChangeWritesItsOwn) {
    for (const bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread ? "the change held by another thread" : "the change held by the forking thread");
        fs::remove(m_store);
        ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Opened"), ERROR_SUCCESS);
        Key connection;
        ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
        Key held;
        const auto hold = [&] {
            return createKey(connection.handle, "Held", held) == ERROR_SUCCESS &&
                   setValue(held.handle, "v", REG_DWORD, dword(1)) == ERROR_SUCCESS;
        };
        if (otherThread) {
            bool holds = false;
            std::thread([&] { holds = hold(); }).join();
            ASSERT_TRUE(holds);
        } else {
            ASSERT_TRUE(hold());
        }
        const int child = inChild(
            [&] {
                Key made;
                if (createKey(connection.handle, "Made", made) != ERROR_SUCCESS) return 1;
                if (setValue(made.handle, "v", REG_DWORD, dword(2)) != ERROR_SUCCESS) return 2;
                if (RegCloseKey(std::exchange(made.handle, nullptr)) != ERROR_SUCCESS) return 3;
                Key opened;
                if (RegOpenKeyExA(connection.handle, "Opened", 0, KEY_WRITE, opened.out()) != ERROR_SUCCESS) return 4;
                if (setValue(opened.handle, "v", REG_DWORD, dword(3)) != ERROR_SUCCESS) return 5;
                if (RegCloseKey(std::exchange(opened.handle, nullptr)) != ERROR_SUCCESS) return 6;
                return 0;
            },
            "a child writing through its parent's connection");
        ASSERT_EQ(child, 0);
        for (const auto& [key, value] : {std::pair("Made", 2), std::pair("Opened", 3)}) {
            std::vector<winshim::RegistryKeyValue> values;
            ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, key, values), ERROR_SUCCESS) << key;
            ASSERT_EQ(values.size(), 1u) << key;
            EXPECT_EQ(values[0].data, dword(static_cast<DWORD>(value))) << key;
        }
        std::vector<winshim::RegistryKeyValue> values;
        EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Held", values), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(RegCloseKey(std::exchange(held.handle, nullptr)), ERROR_SUCCESS);
        EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Held", values), ERROR_SUCCESS);
    }
}

// A child forked while a thread of its parent changes what a connection
// sees (makes its view, which a value set at once on its way through the
// connection is in) takes the connection's lock over and frees none of
// that, which it cannot know whole: the call that takes it over frees no
// more than the same call after it.
TEST_F(RegistryTest, AChildForkedWhileItsParentChangesAConnectionFreesNoneOfIt) {
    const test_support::HangGuard guard("a parent's threads stopped in a write and a read");
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Opened"), ERROR_SUCCESS);
    static int s_inside[2];  // a thread of the parent is where it waits
    static int s_goOn[2];    // it may go on
    ASSERT_EQ(::pipe2(s_inside, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(s_goOn, O_CLOEXEC), 0);
    const auto waitThere = +[](const char*) {
        char byte = 0;
        if (::write(s_inside[1], "i", 1) != 1 || ::read(s_goOn[0], &byte, 1) != 1) std::abort();
    };
    Key connection, opened;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(connection.handle, "Opened", 0, KEY_ALL_ACCESS, opened.out()), ERROR_SUCCESS);
    // A value set at once, its write stopped before the rename; then a read
    // that makes the connection's view, stopped as it reads the store.
    winshim::setRegistryWriteHook(waitThere);
    std::thread setting([&] { EXPECT_EQ(setValue(opened.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS); });
    const bool writing = test_support::readByte(s_inside[0], "a value's write to be on its way");
    winshim::setRegistryWriteHook(nullptr);
    winshim::setRegistryReadHook(waitThere);
    std::thread reading([&] { static_cast<void>(queryValue(opened.handle, "v")); });
    const bool viewing = writing && test_support::readByte(s_inside[0], "a read to make the connection's view");
    winshim::setRegistryReadHook(nullptr);
    if (viewing) {
        const int child = inChild(
            [&] {
                std::size_t releases[2] = {};
                for (std::size_t& released : releases) {
                    allocation_probe::Scope probe;
                    static_cast<void>(queryValue(opened.handle, "v"));
                    released = probe.releases();
                }
                return releases[0] == releases[1] ? 0 : 1;
            },
            "a child reading through the connection its parent was changing");
        EXPECT_EQ(child, 0) << "the call that took the lock over freed what the parent was changing";
    }
    EXPECT_EQ(::write(s_goOn[1], "gg", 2), 2);
    reading.join();
    setting.join();
    for (const int end : {s_inside[0], s_inside[1], s_goOn[0], s_goOn[1]}) ::close(end);
}

// Children forked at any point of a write that a thread of their parent
// makes through a connection (RegConnectRegistryA: a key made, given a
// value and closed) each write through that connection too, once the
// parent's write is done, and end: with the write made (the child's key
// holds a change of its own, whatever the parent's key held as the child
// was forked), or, forked while the parent changed its table of handles,
// told that the handle is unknown there. The children that wrote, and only
// they, left their key. A sanitizer's allocator is not left whole in a
// child forked while another thread allocates, as the C library's is, so
// this runs in the release build (scripts/test.sh).
TEST_F(RegistryTest, ChildrenForkedWhileAThreadWritesThroughAConnectionEachEnd) {
    const test_support::HangGuard guard("a parent's writes and its children's through one connection");
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator may be held in a child forked while another thread allocates: run in the release build";
#endif
    constexpr int kChildren = 200;
    enum Outcome { kWritten, kLost, kUnknownHandle, kFailed };
    Key connection;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
    const auto writeThrough = [&connection](const std::string& name) {
        Key key;
        LONG result = createKey(connection.handle, name.c_str(), key);
        if (result == ERROR_SUCCESS) result = setValue(key.handle, "v", REG_DWORD, dword(1));
        if (result == ERROR_SUCCESS) result = RegCloseKey(std::exchange(key.handle, nullptr));
        return result;
    };
    // The parent's writes, one each time it is asked for one.
    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0;
    int done = 0;
    bool stop = false;
    std::atomic<int> parentFailures{0};
    std::thread parent([&] {
        for (int write = 0;; ++write) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || asked > write; });
                if (stop) return;
            }
            if (writeThrough("Parent") != ERROR_SUCCESS) ++parentFailures;
            {
                const std::lock_guard lock(mutex);
                ++done;
            }
            changed.notify_all();
        }
    });
    const auto askAndFork = [&](std::chrono::steady_clock::duration delay, std::function<void()> inChild) {
        const auto start = std::chrono::steady_clock::now();
        {
            const std::lock_guard lock(mutex);
            ++asked;
        }
        changed.notify_all();
        while (std::chrono::steady_clock::now() - start < delay) {
        }
        const pid_t forked = inChild ? ::fork() : 0;
        if (inChild && forked == 0) inChild();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done == asked; });
        return forked;
    };
    // How long a write of the parent's takes here, the longest of a few.
    std::chrono::steady_clock::duration longest{};
    for (int write = 0; write < 5; ++write) {
        const auto start = std::chrono::steady_clock::now();
        askAndFork({}, nullptr);
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    std::map<int, int> outcomes;  // outcome (or -signal) -> children
    std::minstd_rand random(static_cast<std::uint_fast32_t>(test_support::testSeed("DTM_FORK_SEED")));
    for (int child = 0; child < kChildren; ++child) {
        const std::string name = "Child" + std::to_string(child);
        int go[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        const auto delay = longest * static_cast<long>(random() % 1000) / 1000;
        const pid_t forked = askAndFork(delay, [&] {
            char byte = 0;
            if (::read(go[0], &byte, 1) != 1) ::_exit(kFailed);
            const LONG wrote = writeThrough(name);
            Key key;
            if (wrote == ERROR_SUCCESS) {
                ::_exit(RegOpenKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_READ, key.out()) == ERROR_SUCCESS
                            ? kWritten
                            : kLost);
            }
            ::_exit(wrote == ERROR_INVALID_HANDLE ? kUnknownHandle : kFailed);
        });
        ASSERT_GT(forked, 0);
        EXPECT_EQ(::write(go[1], "g", 1), 1);
        ::close(go[0]);
        ::close(go[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(forked, &status, 0), forked);
        ++outcomes[WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)];
    }
    {
        const std::lock_guard lock(mutex);
        stop = true;
    }
    changed.notify_all();
    parent.join();
    EXPECT_EQ(parentFailures, 0);
    EXPECT_GT(outcomes[kWritten], 0);
    for (const auto& [outcome, children] : outcomes) {
        EXPECT_TRUE(outcome == kWritten || outcome == kUnknownHandle)
            << children << " children: " << outcome;
    }
    int written = 0;
    for (int child = 0; child < kChildren; ++child) {
        std::vector<winshim::RegistryKeyValue> values;
        const LONG read =
            winshim::readRegistryKey(HKEY_LOCAL_MACHINE, ("Child" + std::to_string(child)).c_str(), values);
        ASSERT_TRUE(read == ERROR_SUCCESS || read == ERROR_FILE_NOT_FOUND) << read;
        written += read == ERROR_SUCCESS;
    }
    EXPECT_EQ(written, outcomes[kWritten]);
}

// The writers' lock file is opened without following a link and must be a
// regular file of this user or root: anything else there refuses the write
// in one line, and nothing is made or changed where a link leads (in a
// folder that anyone may write, another user's link would otherwise make
// root's write create a file of root's wherever the link leads).
TEST_F(RegistryTest, TheWritersLockIsOpenedThroughNoLinkAndOnlyAsThisUsersFile) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);
    const fs::path lock = m_store.string() + ".lock";
    const fs::path missing = m_directory / "made-through-the-link";
    const fs::path existing = m_directory / "a-file";
    const std::string isALink = lock.string() + ": is a symbolic link, which the writers' lock is never opened through";
    const struct {
        const char* what;
        std::function<void()> plant;
        std::string problem;
        bool needsRoot = false;
    } cases[] = {
        {"a link to a missing file", [&] { fs::create_symlink(missing, lock); }, isALink},
        {"a link to a file", [&] { fs::create_symlink(existing, lock); }, isALink},
        {"another user's link to a missing file, in a folder anyone may write",
         [&] {
             fs::permissions(lock.parent_path(), fs::perms::all);
             fs::create_symlink(missing, lock);
             ASSERT_EQ(lchown(lock.c_str(), kOtherUser, kOtherUser), 0);
         },
         // Refused for its folder before the lock is looked at.
         m_store.string() + ": another user can write in its folder " + m_directory.string() + "/state: the folder " +
             m_directory.string() + "/state is writable by others (mode 0777) and not sticky; chmod go-w " +
             m_directory.string() + "/state leaves it to its owner (DTM_REGISTRY_FILE may name a store in a folder of "
             "your own)",
         true},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); },
         lock.string() + ": is a FIFO, not a regular file"},
        {"another user's file",
         [&] {
             writeBytes(lock, "");
             ASSERT_EQ(chown(lock.c_str(), kOtherUser, kOtherUser), 0);
         },
         lock.string() + ": owned by user ID 65534, neither this user nor root", true},
    };
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) {
            skipped.push_back(c.what);
            continue;
        }
        writeBytes(existing, "x");
        fs::remove(lock);
        Key key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
        c.plant();
        EXPECT_EQ(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
        EXPECT_EQ(winshim::registryWriteProblem(), c.problem);
        EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
        EXPECT_EQ(readBytes(existing), "x");
        EXPECT_EQ(readBytes(m_store), before);
        fs::permissions(lock.parent_path(), fs::perms::owner_all);
    }
    fs::remove(lock);
    EXPECT_EQ(winshim::registryWriteProblem(), "");
    for (const std::string& what : skipped) {
        std::cout << "[  SKIPPED ] " << what << ": only root makes another user's files\n";
    }
}

}  // namespace
}  // namespace registry_tests
