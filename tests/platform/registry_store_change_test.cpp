// A change of the registry store: a key made and its values are one
// change, written when the key is closed, beside other writes of the
// process; what a change holds in memory.
#include "engine/allocation_probe.h"
#include "registry_fixture.h"
#include "support/work_counts.h"
#include "posix/file_descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cstdint>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace registry_tests {
namespace {

// A key made holds one change of the store until its handle is closed: its
// values are read through it, the store is written once, and a process
// killed at any step before that write leaves the store as it was; one
// killed after it leaves the whole key.
TEST_F(RegistryTest, AKeyAndItsValuesAreOneChangeWhateverStepAKillComesAt) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Other", key), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);
    const char* const names[] = {"DLLPATH", "Description", "TechnicalDescription", "BottomBarStyle", "Other"};
    // Steps: 0 connect, 1 create, 2..6 the values, 7 close.
    constexpr int kSteps = 8;
    for (int killedAfter = 0; killedAfter <= kSteps; ++killedAfter) {
        SCOPED_TRACE("killed after step " + std::to_string(killedAfter));
        const int child = inChild([&] {
            Key machine;
            Key device;
            int step = 0;
            const auto done = [&] {
                if (step++ == killedAfter) ::_exit(0);
            };
            if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.out()) != ERROR_SUCCESS) return 1;
            done();
            if (createKey(machine.handle, kDeviceKey, device) != ERROR_SUCCESS) return 2;
            done();
            for (const char* name : names) {
                if (setValue(device.handle, name, REG_DWORD, dword(1)) != ERROR_SUCCESS) return 3;
                // Read through the handle that holds the change.
                if (queryValue(device.handle, name).status != ERROR_SUCCESS) return 4;
                done();
            }
            if (RegCloseKey(std::exchange(device.handle, nullptr)) != ERROR_SUCCESS) return 5;
            done();
            return 0;
        });
        ASSERT_EQ(child, 0);
        std::vector<winshim::RegistryKeyValue> values;
        const LONG read = winshim::readRegistryKey(HKEY_LOCAL_MACHINE, kDeviceKey, values);
        if (killedAfter < kSteps - 1) {
            EXPECT_TRUE(readBytes(m_store) == before) << "the store changed";
        } else {
            ASSERT_EQ(read, ERROR_SUCCESS);
            EXPECT_EQ(values.size(), std::size(names));
        }
        writeBytes(m_store, before);
    }
}

// While keys of this process are held open, one of them with a value written
// and another deleted through it and not yet closed, and another only read,
// every other write of the process is made at once, without waiting on a
// lock that the process holds; the held key's change is written when it is
// closed, on the store as it is then, and each write is kept (a value that
// both delete is gone).
TEST_F(RegistryTest, WritesBesideKeysHeldOpenAreMadeAtOnceAndEachIsKept) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Opened", key), ERROR_SUCCESS);
        Key held;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Held", held), ERROR_SUCCESS);
        ASSERT_EQ(setValue(held.handle, "stale", REG_DWORD, dword(0)), ERROR_SUCCESS);
    }
    LockClock::install();
    Key machine;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.out()), ERROR_SUCCESS);
    Key held;
    ASSERT_EQ(createKey(machine.handle, "Held", held), ERROR_SUCCESS);
    ASSERT_EQ(setValue(held.handle, "held", REG_DWORD, dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(held.handle, "stale"), ERROR_SUCCESS);
    Key reading;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, reading.out()), ERROR_SUCCESS);
    Key read;
    ASSERT_EQ(RegCreateKeyExA(reading.handle, "Opened", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr,
                              read.out(), nullptr),
              ERROR_SUCCESS);

    const struct {
        const char* what;
        const char* key;  // where it writes its value
        std::function<LONG()> write;
    } writes[] = {
        {"a second RegCreateKeyExA", "Second",
         [] {
             Key key;
             if (const LONG created = createKey(HKEY_LOCAL_MACHINE, "Second", key); created != ERROR_SUCCESS) {
                 return created;
             }
             if (const LONG set = setValue(key.handle, "w", REG_DWORD, dword(2)); set != ERROR_SUCCESS) return set;
             return RegCloseKey(std::exchange(key.handle, nullptr));
         }},
        {"a RegSetValueExA on a root", "", [] { return setValue(HKEY_LOCAL_MACHINE, "w", REG_DWORD, dword(2)); }},
        {"a key made through a second connection", "Other",
         [] {
             Key connection;
             Key key;
             if (const LONG connected = RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out());
                 connected != ERROR_SUCCESS) {
                 return connected;
             }
             if (const LONG created = createKey(connection.handle, "Other", key); created != ERROR_SUCCESS) {
                 return created;
             }
             if (const LONG set = setValue(key.handle, "w", REG_DWORD, dword(2)); set != ERROR_SUCCESS) return set;
             return RegCloseKey(std::exchange(key.handle, nullptr));
         }},
        {"a value through the connection of the key only read", "Opened",
         [&] {
             Key key;
             if (const LONG opened = RegOpenKeyExA(reading.handle, "Opened", 0, KEY_WRITE, key.out());
                 opened != ERROR_SUCCESS) {
                 return opened;
             }
             return setValue(key.handle, "w", REG_DWORD, dword(2));
         }},
        {"a value of the held key, and a delete of the one it deletes", "Held",
         [] {
             Key key;
             if (const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Held", 0, KEY_WRITE, key.out());
                 opened != ERROR_SUCCESS) {
                 return opened;
             }
             if (const LONG deleted = RegDeleteValueA(key.handle, "stale"); deleted != ERROR_SUCCESS) return deleted;
             return setValue(key.handle, "w", REG_DWORD, dword(2));
         }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        EXPECT_EQ(write.write(), ERROR_SUCCESS);
        std::vector<winshim::RegistryKeyValue> values;
        ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, write.key, values), ERROR_SUCCESS);
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const auto& value) { return value.name == "w"; }))
            << "not written at once";
    }
    EXPECT_EQ(LockClock::paused, 0ms);
    EXPECT_EQ(queryValue(held.handle, "held").data, dword(1));
    const auto names = [](const char* key) {
        std::vector<winshim::RegistryKeyValue> values;
        EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, key, values), ERROR_SUCCESS);
        std::set<std::string> found;
        for (const winshim::RegistryKeyValue& value : values) found.insert(value.name);
        return found;
    };
    EXPECT_EQ(names("Held"), std::set<std::string>{"w"});

    EXPECT_EQ(RegCloseKey(std::exchange(held.handle, nullptr)), ERROR_SUCCESS);
    EXPECT_EQ(names("Held"), (std::set<std::string>{"w", "held"}));
    std::vector<winshim::RegistryKeyValue> values;
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, write.key, values), ERROR_SUCCESS);
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const auto& value) { return value.name == "w"; }))
            << "lost when the held key was written";
    }
}

// An edit is kept by the handle it is made through, when that handle holds
// a change, or else written at once by its own call, and a close writes
// its own handle's change alone and answers for it. Through one connection,
// while A's key holds a change: B makes a key of its own, sets a value and
// closes it, which writes it then; a value set through a key opened is
// written at once. Each call through the connection sees A's edits and
// these, until A's write fails (another process holds the writers' lock):
// its close says so, A's edits are seen no more, the others stay.
TEST_F(RegistryTest, EachHandlesEditsAreItsOwnToWriteAndAnswerFor) {
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Opened"), ERROR_SUCCESS);
    LockClock::install();
    const auto inStore = [](const char* key, const char* name) {
        std::vector<winshim::RegistryKeyValue> values;
        if (winshim::readRegistryKey(HKEY_LOCAL_MACHINE, key, values) != ERROR_SUCCESS) return false;
        return std::any_of(values.begin(), values.end(), [&](const auto& value) { return value.name == name; });
    };
    Key connection, a;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
    ASSERT_EQ(createKey(connection.handle, "A", a), ERROR_SUCCESS);
    ASSERT_EQ(setValue(a.handle, "a", REG_DWORD, dword(1)), ERROR_SUCCESS);
    {
        Key b;
        ASSERT_EQ(createKey(connection.handle, "B", b), ERROR_SUCCESS);
        ASSERT_EQ(setValue(b.handle, "b", REG_DWORD, dword(2)), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(std::exchange(b.handle, nullptr)), ERROR_SUCCESS);
    }
    EXPECT_TRUE(inStore("B", "b")) << "a key's close did not write its change";
    {
        Key opened;
        ASSERT_EQ(RegOpenKeyExA(connection.handle, "Opened", 0, KEY_WRITE, opened.out()), ERROR_SUCCESS);
        EXPECT_EQ(setValue(opened.handle, "o", REG_DWORD, dword(3)), ERROR_SUCCESS);
    }
    EXPECT_TRUE(inStore("Opened", "o")) << "a value set through a key that holds no change was not written at once";
    EXPECT_FALSE(inStore("A", "a"));
    // What each call through the connection reads.
    const auto throughConnection = [&](const char* key, const char* name) {
        Key opened;
        const LONG status = RegOpenKeyExA(connection.handle, key, 0, KEY_READ, opened.out());
        return status == ERROR_SUCCESS ? queryValue(opened.handle, name) : ValueRead{status, 0, {}};
    };
    EXPECT_EQ(throughConnection("A", "a").data, dword(1));
    EXPECT_EQ(throughConnection("B", "b").data, dword(2));
    EXPECT_EQ(throughConnection("Opened", "o").data, dword(3));

    // Another key of the connection holds a change throughout.
    Key kept;
    ASSERT_EQ(createKey(connection.handle, "Kept", kept), ERROR_SUCCESS);
    posixio::FileDescriptor lock(open((m_store.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(flock(lock.get(), LOCK_EX), 0);
    EXPECT_EQ(RegCloseKey(std::exchange(a.handle, nullptr)), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(LockClock::paused, 10s);
    EXPECT_EQ(throughConnection("A", "a").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(throughConnection("B", "b").data, dword(2));
    EXPECT_EQ(throughConnection("Opened", "o").data, dword(3));
    EXPECT_TRUE(inStore("B", "b") && inStore("Opened", "o"));
    // A value set at once whose write fails is not seen either, while a
    // key of the connection holds a change or none does.
    for (const bool holding : {true, false}) {
        SCOPED_TRACE(holding ? "a key holding a change" : "no key holding a change");
        Key c;
        if (holding) {
            ASSERT_EQ(createKey(connection.handle, "C", c), ERROR_SUCCESS);
        }
        Key opened;
        ASSERT_EQ(RegOpenKeyExA(connection.handle, "Opened", 0, KEY_WRITE, opened.out()), ERROR_SUCCESS);
        EXPECT_EQ(setValue(opened.handle, "o", REG_DWORD, dword(4)), ERROR_LOCK_VIOLATION);
        EXPECT_EQ(throughConnection("Opened", "o").data, dword(3));
    }
}

// A value set at once through a connection is seen by every call through
// it once the set has answered, also by one whose view of the store was
// made while the write was on its way (a key made through the connection
// meanwhile, which holds a change).
TEST_F(RegistryTest, AWriteOnItsWayIsSeenThroughItsConnectionOnceItAnswers) {
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Opened"), ERROR_SUCCESS);
    static int s_onItsWay[2];
    static int s_goOn[2];
    ASSERT_EQ(pipe2(s_onItsWay, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(s_goOn, O_CLOEXEC), 0);
    winshim::setRegistryWriteHook([](const char*) {
        char byte = 0;
        if (::write(s_onItsWay[1], "w", 1) != 1 || ::read(s_goOn[0], &byte, 1) != 1) std::abort();
    });
    Key connection, opened;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(connection.handle, "Opened", 0, KEY_ALL_ACCESS, opened.out()), ERROR_SUCCESS);
    LONG set = ERROR_BADDB;
    std::thread setting([&] { set = setValue(opened.handle, "v", REG_DWORD, dword(1)); });
    const bool onItsWay = test_support::readByte(s_onItsWay[0], "the value's write to be on its way");
    winshim::setRegistryWriteHook(nullptr);
    Key held;
    if (onItsWay) {
        EXPECT_EQ(createKey(connection.handle, "Held", held), ERROR_SUCCESS);
    }
    EXPECT_EQ(::write(s_goOn[1], "g", 1), 1);
    setting.join();
    for (const int end : {s_onItsWay[0], s_onItsWay[1], s_goOn[0], s_goOn[1]}) ::close(end);
    ASSERT_EQ(set, ERROR_SUCCESS);
    EXPECT_EQ(queryValue(opened.handle, "v").data, dword(1));
}

// Four threads share one connection, each making a key of its own through
// it, setting its values and closing it, the threads taking each step at
// once (thread 0 makes its key, then the others make theirs, all set, all
// close); one allocation of thread 0's calls fails, each in turn. Each thread's values reach the store, or one of
// that thread's own calls answers that they did not.
TEST_F(RegistryTest, AThreadsEditsReachTheStoreOrItsOwnCallsSaySoWhenMemoryRunsOut) {
    constexpr int kThreads = 4;
    constexpr int kValues = 3;
    // Runs the threads, thread 0's allocation of that number failing (none
    // for 0): each thread's calls all answered success, and thread 0's
    // allocations.
    const auto run = [&](std::size_t failing, std::size_t& allocations) {
        Key connection;
        EXPECT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
        std::barrier step(kThreads);
        std::vector<char> succeeded(kThreads, 0);
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                std::optional<allocation_probe::Scope> probe;
                if (thread == 0) {
                    probe.emplace();
                    probe->failAllocation(failing);
                }
                Key key;
                const auto make = [&] {
                    return createKey(connection.handle, ("T" + std::to_string(thread)).c_str(), key) == ERROR_SUCCESS;
                };
                // Thread 0's key first, the others' once it is made.
                bool ok = thread != 0 || make();
                step.arrive_and_wait();
                ok = (thread == 0 || make()) && ok;
                step.arrive_and_wait();
                for (int value = 0; value < kValues; ++value) {
                    ok = setValue(key.handle, std::to_string(value).c_str(), REG_DWORD, dword(1)) == ERROR_SUCCESS && ok;
                }
                step.arrive_and_wait();
                if (key.handle) ok = RegCloseKey(std::exchange(key.handle, nullptr)) == ERROR_SUCCESS && ok;
                if (probe) allocations = probe->allocations();
                succeeded[thread] = ok;
            });
        }
        for (std::thread& thread : threads) thread.join();
        return succeeded;
    };
    std::size_t allocations = 0;
    ASSERT_EQ(run(0, allocations), std::vector<char>(kThreads, 1));
    ASSERT_GT(allocations, 0u);
    for (std::size_t failing = 1; failing <= allocations; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " of thread 0's " + std::to_string(allocations) +
                     " failing");
        fs::remove(m_store);
        std::size_t ignored = 0;
        const std::vector<char> succeeded = run(failing, ignored);
        for (int thread = 0; thread < kThreads; ++thread) {
            if (!succeeded[thread]) continue;
            std::vector<winshim::RegistryKeyValue> values;
            const std::string key = "T" + std::to_string(thread);
            EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, key.c_str(), values), ERROR_SUCCESS) << key;
            EXPECT_EQ(values.size(), std::size_t{kValues}) << key << ": its calls all answered success";
        }
    }
}

// Of two edits of one value by this process, a set or a delete, the later
// is kept, whichever handle that holds a change is closed last, whatever
// the case of the names it is given in, and also where a write through a
// key that holds none waited while a change was set and closed; against
// another process's write, a held change's edit counts as made when it is
// closed. Steps: A, B and C set (=n) or delete (-) v through a key made
// each in a connection of its own and are closed (.); D through a key opened,
// which holds no change; E as D, but A sets n + 1 and is closed while E's
// write is on its way to the lock; P is another process's set. A+ opens
// through A's connection the key that exists, which edits A's change and
// changes nothing: what A set before is written all the same.
TEST_F(RegistryTest, OfTwoEditsOfOneValueTheLaterIsKept) {
    const struct {
        std::vector<std::string> steps;
        std::optional<DWORD> kept;  // none: v is deleted
    } cases[] = {
        {{"A=1", "B=2", "B.", "A."}, 2},
        {{"A=1", "A+", "A."}, 1},
        {{"A=1", "B=2", "A.", "B."}, 2},
        {{"A=1", "B-", "B.", "A."}, std::nullopt},
        {{"A-", "B=2", "B.", "A."}, 2},
        {{"A=1", "D=2", "A."}, 2},
        {{"D=1", "A=2", "A."}, 2},
        {{"A=1", "D-", "A."}, std::nullopt},
        {{"B.", "E=1"}, 2},
        {{"A=1", "P=2", "A."}, 1},
        {{"P=1", "A=2", "A."}, 2},
        {{"B=1", "A=2", "C=3", "C.", "B.", "A."}, 3},
    };
    static std::function<void()> s_onTheWay;
    winshim::setRegistryFolderHook([](const char*) {
        if (const std::function<void()> step = std::exchange(s_onTheWay, nullptr)) step();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        fs::remove(m_store);
        ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Key"), ERROR_SUCCESS);
        {
            Key key;
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
            ASSERT_EQ(setValue(key.handle, "v", REG_DWORD, dword(0)), ERROR_SUCCESS);
        }
        // A and B name the key and the value in other cases.
        Key connectionA, a, connectionB, b, connectionC, third;
        ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connectionA.out()), ERROR_SUCCESS);
        ASSERT_EQ(createKey(connectionA.handle, "Key", a), ERROR_SUCCESS);
        ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connectionB.out()), ERROR_SUCCESS);
        ASSERT_EQ(createKey(connectionB.handle, "KEY", b), ERROR_SUCCESS);
        ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connectionC.out()), ERROR_SUCCESS);
        ASSERT_EQ(createKey(connectionC.handle, "Key", third), ERROR_SUCCESS);
        Key opened;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "key", 0, KEY_WRITE, opened.out()), ERROR_SUCCESS);
        const auto edit = [](HKEY key, const char* name, char what, DWORD number) {
            return what == '=' ? setValue(key, name, REG_DWORD, dword(number)) : RegDeleteValueA(key, name);
        };
        for (const std::string& step : c.steps) {
            const DWORD number = step.size() > 2 ? DWORD(step[2] - '0') : 0;
            switch (step[0]) {
            case 'A':
                if (step[1] == '.') {
                    EXPECT_EQ(RegCloseKey(std::exchange(a.handle, nullptr)), ERROR_SUCCESS);
                } else if (step[1] == '+') {
                    Key again;
                    EXPECT_EQ(createKey(connectionA.handle, "Key", again), ERROR_SUCCESS);
                } else {
                    EXPECT_EQ(edit(a.handle, "v", step[1], number), ERROR_SUCCESS);
                }
                break;
            case 'B':
                if (step[1] == '.') {
                    EXPECT_EQ(RegCloseKey(std::exchange(b.handle, nullptr)), ERROR_SUCCESS);
                } else {
                    EXPECT_EQ(edit(b.handle, "V", step[1], number), ERROR_SUCCESS);
                }
                break;
            case 'C':
                if (step[1] == '.') {
                    EXPECT_EQ(RegCloseKey(std::exchange(third.handle, nullptr)), ERROR_SUCCESS);
                } else {
                    EXPECT_EQ(edit(third.handle, "v", step[1], number), ERROR_SUCCESS);
                }
                break;
            case 'D':
                EXPECT_EQ(edit(opened.handle, "v", step[1], number), ERROR_SUCCESS);
                break;
            case 'E':
                s_onTheWay = [&a, number] {
                    EXPECT_EQ(setValue(a.handle, "v", REG_DWORD, dword(number + 1)), ERROR_SUCCESS);
                    EXPECT_EQ(RegCloseKey(std::exchange(a.handle, nullptr)), ERROR_SUCCESS);
                };
                EXPECT_EQ(setValue(opened.handle, "v", REG_DWORD, dword(number)), ERROR_SUCCESS);
                EXPECT_EQ(s_onTheWay, nullptr) << "the write did not go its way";
                break;
            case 'P':
                EXPECT_EQ(inChild([number] {
                              Key key;
                              if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()) != ERROR_SUCCESS) {
                                  return 1;
                              }
                              return setValue(key.handle, "v", REG_DWORD, dword(number)) == ERROR_SUCCESS ? 0 : 2;
                          }),
                          0);
                break;
            }
        }
        Key read;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_READ, read.out()), ERROR_SUCCESS);
        const ValueRead kept = queryValue(read.handle, "v");
        if (c.kept) {
            EXPECT_EQ(kept.data, dword(*c.kept));
        } else {
            EXPECT_EQ(kept.status, ERROR_FILE_NOT_FOUND);
        }
    }
}

// An edit call through a key that holds a change, that runs out of memory
// at whichever of its allocations, answers so and fails the change whole:
// the close answers it too, and the edit made before it is not written
// either. A key made through it holds a change of its own: a
// RegCreateKeyExA that runs out makes nothing, and the change it was called
// through is written whole.
TEST_F(RegistryTest, AnEditThatRunsOutOfMemoryFailsItsChangeWhole) {
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Key\\Gone"), ERROR_SUCCESS);
    {
        Key key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "v", REG_DWORD, dword(0)), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);
    const std::string data(100, 'x');
    // The calls allocate nothing of their own.
    // A key made is closed once the call is done.
    const struct {
        const char* what;
        std::function<LONG(HKEY key, Key& made)> call;
        bool failsTheChange;
    } calls[] = {
        {"RegSetValueExA", [&](HKEY key, Key&) { return setValue(key, "name", REG_SZ, data); }, true},
        {"RegDeleteValueA", [](HKEY key, Key&) { return RegDeleteValueA(key, "v"); }, true},
        {"RegCreateKeyExA", [](HKEY key, Key& made) { return createKey(key, "Made", made); }, false},
        {"RegDeleteKeyA", [](HKEY key, Key&) { return RegDeleteKeyA(key, "Gone"); }, true},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.what);
        // Holds a change with an edit made; the call's allocations, when
        // run, or the call's answer with the one of that number failing.
        const auto run = [&](std::size_t failing, std::size_t& allocations) {
            Key connection, key, made;
            EXPECT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()), ERROR_SUCCESS);
            EXPECT_EQ(createKey(connection.handle, "Key", key), ERROR_SUCCESS);
            EXPECT_EQ(setValue(key.handle, "first", REG_DWORD, dword(1)), ERROR_SUCCESS);
            LONG answer = ERROR_SUCCESS;
            {
                allocation_probe::Scope probe;
                probe.failAllocation(failing);
                answer = call.call(key.handle, made);
                allocations = probe.allocations();
            }
            const LONG closed = RegCloseKey(std::exchange(key.handle, nullptr));
            return std::pair(answer, closed);
        };
        std::size_t allocations = 0;
        ASSERT_EQ(run(0, allocations), std::pair(ERROR_SUCCESS, ERROR_SUCCESS));
        ASSERT_GT(allocations, 0u);
        // The store with the change written but for the call.
        writeBytes(m_store, before);
        {
            Key key;
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
            ASSERT_EQ(setValue(key.handle, "first", REG_DWORD, dword(1)), ERROR_SUCCESS);
        }
        const std::string withoutTheCall = readBytes(m_store);
        const LONG closed = call.failsTheChange ? ERROR_NOT_ENOUGH_MEMORY : ERROR_SUCCESS;
        for (std::size_t failing = 1; failing <= allocations; ++failing) {
            SCOPED_TRACE("allocation " + std::to_string(failing) + " of " + std::to_string(allocations) + " failing");
            writeBytes(m_store, before);
            std::size_t ignored = 0;
            EXPECT_EQ(run(failing, ignored), std::pair(ERROR_NOT_ENOUGH_MEMORY, closed));
            if (call.failsTheChange) {
                EXPECT_TRUE(readBytes(m_store) == before) << "a part of the change was written";
            } else {
                EXPECT_TRUE(readBytes(m_store) == withoutTheCall) << "the change was not written whole, or the call made a part of its own";
            }
        }
        writeBytes(m_store, before);
    }
}

// A register holds one store, and a write's text takes the memory it needs:
// making a key and its values in a large store touches no more memory than
// deleting that key, and a write to a small store touches little. While the
// store is written, the registration holds its text and no store: the one
// read when its key was made is freed before the store is read again under
// the lock, and that one before its text is read back.
TEST_F(RegistryTest, AChangeHoldsOneStoreAndAWriteTheTextItNeeds) {
    // The memory a body touches, counted in a child of this process.
    const auto touched = [](auto body) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const pid_t child = fork();
        if (child == 0) {
            const std::uint64_t start = test_support::bytesTouched();
            const bool ok = body();
            const std::uint64_t bytes = ok ? test_support::bytesTouched() - start : 0;
            ::_exit(::write(out[1], &bytes, sizeof bytes) == sizeof bytes ? 0 : 1);
        }
        std::uint64_t bytes = 0;
        EXPECT_EQ(::read(out[0], &bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
        ::close(out[0]);
        ::close(out[1]);
        waitpid(child, nullptr, 0);
        return bytes;
    };
    const auto registration = [] {
        Key machine;
        Key device;
        if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.out()) != ERROR_SUCCESS) return false;
        if (createKey(machine.handle, kDeviceKey, device) != ERROR_SUCCESS) return false;
        for (const char* name : {"DLLPATH", "Description", "TechnicalDescription", "BottomBarStyle", "Other"}) {
            if (setValue(device.handle, name, REG_DWORD, dword(1)) != ERROR_SUCCESS) return false;
        }
        return RegCloseKey(std::exchange(device.handle, nullptr)) == ERROR_SUCCESS;
    };
    const auto unregistration = [] {
        Key parent;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParentKey, 0, KEY_WRITE, parent.out()) != ERROR_SUCCESS) return false;
        return RegDeleteKeyA(parent.handle, kDeviceName) == ERROR_SUCCESS;
    };
    ASSERT_TRUE(registration());
    const std::uint64_t small = touched(registration);
    std::cout << "a registration in a small store: " << (small >> 10) << " KiB touched" << std::endl;
    EXPECT_LT(small, std::uint64_t{4} << 20);

    std::string large;
    ASSERT_EQ(winshim::registry::fileText(twoLevels(300'000), large), ERROR_SUCCESS);
    writeBytes(m_store, large);
    ASSERT_TRUE(registration());
    const std::uint64_t made = touched(registration);
    const std::uint64_t deleted = touched(unregistration);
    std::cout << "in a store of 300,000 keys: a registration " << (made >> 20) << " MiB, an unregistration "
              << (deleted >> 20) << " MiB touched" << std::endl;
    EXPECT_LE(made, deleted + deleted / 4);

    static std::uint64_t s_held = 0;
    winshim::setRegistryWriteHook([](const char*) { s_held = test_support::bytesAllocated(); });
    const std::uint64_t before = test_support::bytesAllocated();
    ASSERT_TRUE(registration());
    winshim::setRegistryWriteHook(nullptr);
    const std::uint64_t text = fs::file_size(m_store);
    ASSERT_GT(s_held, before);
    std::cout << "held while a store of " << (text >> 10) << " KiB is written: " << ((s_held - before) >> 10) << " KiB"
              << std::endl;
    EXPECT_LT(s_held - before, 2 * text);
}

}  // namespace
}  // namespace registry_tests
