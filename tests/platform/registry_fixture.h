// What the tests of the registry stand-ins and their store share: a store
// of its own for each test, keys closed at scope end, values written and
// read, a child process, the clock of the wait for the writers' lock.
#pragma once

#include "registry_key.h"
#include "registry_seams.h"
#include "registry_store.h"
#include "support/bounded_waits.h"
#include "support/file_bytes.h"
#include "support/registry_store_text.h"
#include "win/registry_store_access.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace registry_tests {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::keyLine;
using test_support::storeText;

inline constexpr const char* kDeviceKey = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\Kalmora S / QTx x7x / PA / V2.0...V2.2";
inline constexpr const char* kParentKey = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15";
inline constexpr const char* kDeviceName = "Kalmora S / QTx x7x / PA / V2.0...V2.2";

inline std::string readBytes(const fs::path& path) { return test_support::fileBytes(path); }

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct ValueRead {
    LONG status = -1;
    DWORD type = 0;
    std::string data;
};

inline ValueRead queryValue(HKEY key, const char* name) {
    ValueRead read;
    DWORD size = 0;
    read.status = RegQueryValueExA(key, name, nullptr, &read.type, nullptr, &size);
    if (read.status != ERROR_SUCCESS) return read;
    read.data.resize(size);
    read.status = RegQueryValueExA(key, name, nullptr, &read.type,
                                   reinterpret_cast<LPBYTE>(read.data.data()), &size);
    read.data.resize(size);
    return read;
}

inline LONG setValue(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
}

inline LONG createKey(HKEY root, const char* path, Key& key, DWORD* disposition = nullptr) {
    return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           key.out(), disposition);
}

// Makes a key and closes its handle, which writes it: the first failure.
inline LONG makeKey(HKEY root, const char* path) {
    Key key;
    if (const LONG created = createKey(root, path, key); created != ERROR_SUCCESS) return created;
    return RegCloseKey(std::exchange(key.handle, nullptr));
}

using test_support::kHangBound;

// Runs body in a child process; answers the child's exit code (its failed
// step; 255 for an exception), or -1 when it did not exit normally. A
// child that has not ended within kHangBound fails the test, naming what
// (what the child does), and is killed.
template <typename Body>
int inChild(Body body, const char* what = "a child process of the test") {
    const pid_t child = fork();
    if (child == 0) {
        // An exception ends the child too, never the test's run in it.
        int code = 255;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    return test_support::exitCodeOf(child, what);
}

inline std::string dword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// The clock of the wait for the writers' lock, moved on by each pause
// instead of sleeping; a test may act when the time paused reaches a point.
struct LockClock {
    static inline std::chrono::steady_clock::time_point time{};
    static inline std::chrono::milliseconds paused{0};
    static inline std::function<void()> onPause;

    static std::chrono::steady_clock::time_point now() { return time; }
    static void pause(std::chrono::milliseconds duration) {
        time += duration;
        paused += duration;
        if (onPause) onPause();
    }
    static void install() {
        paused = 0ms;
        onPause = nullptr;
        static const winshim::RegistryClock clock{&LockClock::now, &LockClock::pause};
        winshim::setRegistryClock(&clock);
    }
};

// Another user than root and this process's; only root gives it files.
inline constexpr uid_t kOtherUser = 65534;

// A tree of this many keys, in two levels of at most 1000 keys each below
// the local machine's root, their names as short as they can be.
inline winshim::registry::Store twoLevels(std::size_t keys) {
    const auto name = [](std::size_t number) {
        constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";  // one case: names compare without it
        std::string digits;
        do {
            digits.insert(digits.begin(), kDigits[number % 36]);
            number /= 36;
        } while (number > 0);
        return digits;
    };
    winshim::registry::Store store;
    for (std::size_t parent = 0; keys > 0; ++parent) {
        winshim::registry::Key& above = store.roots[0].addSubkey(name(parent));
        --keys;
        for (std::size_t child = 0; child < 999 && keys > 0; ++child, --keys) above.addSubkey(name(child));
    }
    return store;
}

// Every test gets its own store in a fresh directory (a level deeper than
// the temporary directory, so that the store's parent has to be created).
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* previous = std::getenv("DTM_REGISTRY_FILE")) m_previous = previous;
        char pattern[] = "/tmp/win-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_directory = pattern;
        m_store = m_directory / "state" / "registry";
        setenv("DTM_REGISTRY_FILE", m_store.c_str(), 1);
    }

    void TearDown() override {
        winshim::setRegistryWriteHook(nullptr);
        winshim::setRegistryFolderHook(nullptr);
        winshim::setRegistryReadHook(nullptr);
        winshim::setRegistryClock(nullptr);
        if (m_previous) {
            setenv("DTM_REGISTRY_FILE", m_previous->c_str(), 1);
        } else {
            unsetenv("DTM_REGISTRY_FILE");
        }
        std::error_code ignored;
        fs::remove_all(m_directory, ignored);
    }

    std::set<std::string> storeDirectoryEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_store.parent_path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path m_directory;
    fs::path m_store;
    std::optional<std::string> m_previous;
};

}  // namespace registry_tests
