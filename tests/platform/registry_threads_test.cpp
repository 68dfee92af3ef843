// Threads that share one registry connection, as a host uses the installed
// calls. Built as well on its own with ThreadSanitizer (DTM_THREAD_CHECK),
// which reports any access the calls leave unordered.
#include "platform/registry_key.h"
#include "support/bounded_waits.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "win/registry_store_access.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace registry_thread_tests {
namespace {

// A store of its own in a fresh folder.
class SharedConnection : public ::testing::Test {
private:
    test_support::TempDir m_directory;
    test_support::ScopedVariable m_store{"DTM_REGISTRY_FILE", (m_directory.path() / "registry").c_str()};
};

using registry_tests::Key;

std::string dwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

LONG setDword(HKEY key, const std::string& name, DWORD value) {
    return RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Whether the value reads as a DWORD of that number.
bool readsAs(HKEY key, const std::string& name, DWORD expected) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    return RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof value && value == expected;
}

// Threads that share one connection read back what they just wrote through
// it, while other threads' keys hold changes of their own: each makes a key
// of its own through the connection, sets its values and closes the key
// (its change written), then opens the key again through the connection,
// reads the values, sets one again (written at once) and reads that. No
// step fails, and the store keeps each thread's last values.
TEST_F(SharedConnection, ThreadsReadTheirOwnWrites) {
    const test_support::HangGuard guard("sixteen threads writing and reading through one connection");
    constexpr int kThreads = 16;
    // Rounds enough that a call which misses a write that answered shows on
    // two cores too; ThreadSanitizer, which reports unordered accesses
    // however the calls answer, sees them in fewer.
#if defined(__SANITIZE_THREAD__)
    constexpr DWORD kRounds = 40;
#else
    constexpr DWORD kRounds = 200;
#endif
    constexpr int kValues = 8;
    Key connection;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &connection.handle), ERROR_SUCCESS);
    enum Step { kCreate, kSet, kClose, kOpen, kRead, kSetAgain, kReadAgain, kSteps };
    constexpr const char* kStepNames[kSteps] = {"create", "set", "close", "open", "read", "set again", "read again"};
    std::atomic<int> faults[kSteps] = {};
    // The numbers written in a round: each value's, then the first value's again.
    const auto first = [](DWORD round) { return 2 * round; };
    const auto again = [](DWORD round) { return 2 * round + 1; };
    const auto name = [](int value) { return std::to_string(value); };
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, path = "T" + std::to_string(thread)] {
            for (DWORD round = 0; round < kRounds; ++round) {
                {
                    Key key;
                    if (RegCreateKeyExA(connection.handle, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_ALL_ACCESS, nullptr, &key.handle, nullptr) != ERROR_SUCCESS) {
                        ++faults[kCreate];
                        continue;
                    }
                    for (int value = 0; value < kValues; ++value) {
                        if (setDword(key.handle, name(value), first(round)) != ERROR_SUCCESS) ++faults[kSet];
                    }
                    if (RegCloseKey(std::exchange(key.handle, nullptr)) != ERROR_SUCCESS) ++faults[kClose];
                }
                Key key;
                if (RegOpenKeyExA(connection.handle, path.c_str(), 0, KEY_ALL_ACCESS, &key.handle) != ERROR_SUCCESS) {
                    ++faults[kOpen];
                    continue;
                }
                for (int value = 0; value < kValues; ++value) {
                    if (!readsAs(key.handle, name(value), first(round))) ++faults[kRead];
                }
                if (setDword(key.handle, name(0), again(round)) != ERROR_SUCCESS) ++faults[kSetAgain];
                if (!readsAs(key.handle, name(0), again(round))) ++faults[kReadAgain];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int step = 0; step < kSteps; ++step) EXPECT_EQ(faults[step], 0) << kStepNames[step];

    for (int thread = 0; thread < kThreads; ++thread) {
        const std::string path = "T" + std::to_string(thread);
        std::vector<winshim::RegistryKeyValue> values;
        ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, path.c_str(), values), ERROR_SUCCESS) << path;
        ASSERT_EQ(values.size(), std::size_t{kValues}) << path;
        for (int value = 0; value < kValues; ++value) {
            EXPECT_EQ(values[value].name, name(value)) << path;
            EXPECT_EQ(values[value].data, dwordBytes(value == 0 ? again(kRounds - 1) : first(kRounds - 1)))
                << path << " value " << value;
        }
    }
}

}  // namespace
}  // namespace registry_thread_tests
