#include "registry_store.h"

#include "posix/file_descriptor.h"
#include "support/file_bytes.h"
#include "support/registry_store_text.h"
#include "support/work_counts.h"
#include "registry_seams.h"
#include "win/registry_store_access.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using test_support::keyLine;
using test_support::storeText;

namespace {

constexpr const char* kDeviceKey = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\Kalmora S / QTx x7x / PA / V2.0...V2.2";
constexpr const char* kParentKey = "SOFTWARE\\Tessvar\\PB\\DTMs\\E15";
constexpr const char* kDeviceName = "Kalmora S / QTx x7x / PA / V2.0...V2.2";

// Closes a key handle at scope end.
struct Key {
    HKEY handle = nullptr;
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (handle) RegCloseKey(handle);
    }
    HKEY* out() { return &handle; }
};

std::string readBytes(const fs::path& path) { return test_support::fileBytes(path); }

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct ValueRead {
    LONG status = -1;
    DWORD type = 0;
    std::string data;
};

ValueRead queryValue(HKEY key, const char* name) {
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

LONG setValue(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
}

LONG createKey(HKEY root, const char* path, Key& key, DWORD* disposition = nullptr) {
    return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           key.out(), disposition);
}

// Makes a key and closes its handle, which writes it: the first failure.
LONG makeKey(HKEY root, const char* path) {
    Key key;
    if (const LONG created = createKey(root, path, key); created != ERROR_SUCCESS) return created;
    return RegCloseKey(std::exchange(key.handle, nullptr));
}

// Runs body in a child process; answers the child's exit code (its failed
// step), or -1 when it did not exit normally.
template <typename Body>
int inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string dword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

using namespace std::chrono_literals;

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
constexpr uid_t kOtherUser = 65534;

// A K line of a chain of depth keys, written in one line: the first named
// first, the ones below it "a".
std::string chainLine(const std::string& first, std::size_t depth) {
    std::string line = "K LM \"" + first + '"';
    for (std::size_t level = 1; level < depth; ++level) line += " \"a\"";
    return line;
}

// A store whose key lines name this many keys, in chains of 512, and that
// many values of the current user's root.
std::string chainsStore(std::size_t keys, std::size_t values = 0) {
    std::vector<std::string> records{"K LM"};
    for (std::size_t chain = 0; keys > 0; ++chain) {
        const std::size_t depth = std::min(keys, winshim::registry::kMaxKeyDepth);
        records.push_back(chainLine("c" + std::to_string(chain), depth));
        keys -= depth;
    }
    records.push_back("K CU");
    for (std::size_t value = 0; value < values; ++value) {
        records.push_back("V \"v" + std::to_string(value) + "\" 4 x01000000");
    }
    return storeText(records);
}

// A tree of this many keys, in two levels of at most 1000 keys each below
// the local machine's root, their names as short as they can be.
winshim::registry::Store twoLevels(std::size_t keys) {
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

// A key path of this many names, as the registry calls take it.
std::string keyPath(std::size_t depth, const std::string& name) {
    std::string path = name;
    for (std::size_t level = 1; level < depth; ++level) path += '\\' + name;
    return path;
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

TEST_F(RegistryTest, DeviceKeyRoundTripsBetweenProcessesAndIsDeleted) {
    const std::string dllPath = std::string("/opt/dtm/TVQOVPB15010201.so") + '\0';
    std::string binary;
    for (int byte = 0; byte < 256; ++byte) binary += static_cast<char>(byte);

    const int written = inChild([&] {
        Key machine;
        Key device;
        DWORD disposition = 0;
        if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, machine.out()) != ERROR_SUCCESS) return 1;
        if (RegCreateKeyExA(machine.handle, kDeviceKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                            nullptr, device.out(), &disposition) != ERROR_SUCCESS) {
            return 2;
        }
        if (disposition != REG_CREATED_NEW_KEY) return 3;
        if (setValue(device.handle, "DLLPATH", REG_SZ, dllPath) != ERROR_SUCCESS) return 4;
        if (setValue(device.handle, "Description", REG_SZ, std::string("Pressure", 9)) != ERROR_SUCCESS) {
            return 5;
        }
        if (setValue(device.handle, "BottomBarStyle", REG_DWORD, dword(1)) != ERROR_SUCCESS) return 6;
        if (setValue(device.handle, "Binary", REG_BINARY, binary) != ERROR_SUCCESS) return 7;
        return 0;
    });
    ASSERT_EQ(written, 0);

    // Names are data: the device name with its "/" and "..." made no file.
    EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
    struct stat status {};
    ASSERT_EQ(stat(m_store.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(m_store.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    {
        Key device;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                "software\\TESSVAR\\pb\\dtms\\e15\\KALMORA S / QTX X7X / PA / V2.0...V2.2", 0,
                                KEY_READ, device.out()),
                  ERROR_SUCCESS);
        const struct {
            const char* name;
            DWORD type;
            std::string data;
        } expected[] = {
            {"DLLPATH", REG_SZ, dllPath},
            {"Description", REG_SZ, std::string("Pressure", 9)},
            {"BottomBarStyle", REG_DWORD, dword(1)},
            {"Binary", REG_BINARY, binary},
        };
        for (const auto& value : expected) {
            const ValueRead read = queryValue(device.handle, value.name);
            EXPECT_EQ(read.status, ERROR_SUCCESS) << value.name;
            EXPECT_EQ(read.type, value.type) << value.name;
            EXPECT_EQ(read.data, value.data) << value.name;
        }
        // Not one key per "/"-separated piece.
        Key piece;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\Kalmora S ", 0, KEY_READ,
                                piece.out()),
                  ERROR_FILE_NOT_FOUND);
    }

    {
        Key parent;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParentKey, 0, KEY_WRITE, parent.out()), ERROR_SUCCESS);
        EXPECT_EQ(RegDeleteKeyA(parent.handle, kDeviceName), ERROR_SUCCESS);
        EXPECT_EQ(RegDeleteKeyA(parent.handle, kDeviceName), ERROR_FILE_NOT_FOUND);
    }

    const int checked = inChild([&] {
        Key device;
        Key parent;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_READ, device.out()) != ERROR_FILE_NOT_FOUND) {
            return 1;
        }
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParentKey, 0, KEY_READ, parent.out()) == ERROR_SUCCESS ? 0 : 2;
    });
    EXPECT_EQ(checked, 0);
}

TEST_F(RegistryTest, AnyByteInNamesAndDataSurvivesTheStore) {
    const std::string odd = std::string("quote\" percent% back\\slash tab\t nl\n cr\r ") + "\x01\x7f\x80\xff" + "ü";
    const std::string keyName = "dots ... / slash %41 \"q\" \x7f\xe9";
    const std::string keyPath = std::string("Odd\\") + keyName;
    const std::string data = odd + std::string(3, '\0') + odd;
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, keyPath.c_str(), key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, odd.c_str(), REG_BINARY, data), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "", REG_SZ, std::string("default", 8)), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "empty", 0x12345678u, ""), ERROR_SUCCESS);
    }
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, key.out()), ERROR_SUCCESS);
    const ValueRead odds = queryValue(key.handle, odd.c_str());
    EXPECT_EQ(odds.status, ERROR_SUCCESS);
    EXPECT_EQ(odds.type, REG_BINARY);
    EXPECT_EQ(odds.data, data);
    const ValueRead unnamed = queryValue(key.handle, nullptr);
    EXPECT_EQ(unnamed.data, std::string("default", 8));
    const ValueRead empty = queryValue(key.handle, "EMPTY");
    EXPECT_EQ(empty.status, ERROR_SUCCESS);
    EXPECT_EQ(empty.type, 0x12345678u);
    EXPECT_EQ(empty.data, "");
    EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
}

TEST_F(RegistryTest, ValuesAreReadAndListedLikeWindows) {
    Key key;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Values", key), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key.handle, "First", REG_SZ, std::string("one", 4)), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key.handle, "Second", REG_DWORD, dword(7)), ERROR_SUCCESS);
    // Rewriting a value under another case keeps its name and its place.
    ASSERT_EQ(setValue(key.handle, "FIRST", REG_BINARY, "xyz"), ERROR_SUCCESS);
    // The key made holds its change until it is closed; one opened writes
    // each value at once.
    ASSERT_EQ(RegCloseKey(std::exchange(key.handle, nullptr)), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Values", 0, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);

    // Size only; a short buffer; a missing value.
    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key.handle, "first", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 3u);
    char small[2] = {'-', '-'};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key.handle, "First", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(RegQueryValueExA(key.handle, "Third", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[16];
        DWORD nameSize = sizeof name;
        BYTE data[8];
        DWORD dataSize = sizeof data;
        const LONG status = RegEnumValueA(key.handle, index, name, &nameSize, nullptr, &type, data, &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(nameSize, std::string(name).size());
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));

    char tight[6];  // "Second" needs 7 with its zero
    DWORD tightSize = sizeof tight;
    EXPECT_EQ(RegEnumValueA(key.handle, 1, tight, &tightSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    // The whole key at once lists the same.
    std::vector<winshim::RegistryKeyValue> whole;
    ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "software\\values", whole), ERROR_SUCCESS);
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].name, "First");
    EXPECT_EQ(whole[0].type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(whole[0].data, "xyz");
    EXPECT_EQ(whole[1].name, "Second");
    EXPECT_EQ(whole[1].data, dword(7));
    EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\None", whole), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(whole.empty());

    // A value deleted, under any case of its name: the others keep their
    // order. One that is not there, or through a key without the right to
    // set values, answers so and writes nothing.
    ASSERT_EQ(setValue(key.handle, "Third", REG_DWORD, dword(3)), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key.handle, "fIRST"), ERROR_SUCCESS);
    const std::string before = readBytes(m_store);
    EXPECT_EQ(RegDeleteValueA(key.handle, "First"), ERROR_FILE_NOT_FOUND);
    Key readOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Values", 0, KEY_READ, readOnly.out()), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(readOnly.handle, "Second"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readBytes(m_store), before);
    ASSERT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Values", whole), ERROR_SUCCESS);
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].name, "Second");
    EXPECT_EQ(whole[1].name, "Third");
    EXPECT_EQ(queryValue(key.handle, "third").data, dword(3));
    writeBytes(m_store, "damaged\n");
    EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Values", whole), ERROR_BADDB);
}

TEST_F(RegistryTest, KeysAreCreatedOpenedAndDeletedLikeWindows) {
    DWORD disposition = 0;
    {
        Key deep;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "A\\B\\C", deep, &disposition), ERROR_SUCCESS);
        EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
        ASSERT_EQ(setValue(deep.handle, "v", REG_DWORD, dword(3)), ERROR_SUCCESS);
    }
    {
        Key again;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "a\\b\\c\\", again, &disposition), ERROR_SUCCESS);
        EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
        EXPECT_EQ(queryValue(again.handle, "v").data, dword(3));
    }
    // The two roots are separate trees.
    Key other;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, other.out()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(other.handle, nullptr);

    Key a;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_WRITE, a.out()), ERROR_SUCCESS);
    Key c;
    ASSERT_EQ(RegOpenKeyExA(a.handle, "B\\C", 0, KEY_ALL_ACCESS, c.out()), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(a.handle, "B"), ERROR_KEY_HAS_CHILDREN);
    EXPECT_EQ(RegDeleteKeyA(a.handle, "X"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(a.handle, "B\\C"), ERROR_SUCCESS);
    // A handle to the deleted key answers so; its values went with it.
    EXPECT_EQ(queryValue(c.handle, "v").status, ERROR_KEY_DELETED);
    EXPECT_EQ(setValue(c.handle, "v", REG_DWORD, dword(4)), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValueA(c.handle, "v"), ERROR_KEY_DELETED);
    Key b;
    EXPECT_EQ(RegOpenKeyExA(a.handle, "B", 0, KEY_READ, b.out()), ERROR_SUCCESS);
    Key recreated;
    ASSERT_EQ(createKey(a.handle, "B\\C", recreated, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(queryValue(recreated.handle, "v").status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, BadHandlesRightsAndPathsAnswerErrorCodes) {
    Key remote;
    EXPECT_EQ(RegConnectRegistryA("\\\\elsewhere", HKEY_LOCAL_MACHINE, remote.out()), ERROR_BAD_NETPATH);
    EXPECT_EQ(remote.handle, nullptr);

    HKEY connection = nullptr;
    ASSERT_EQ(RegConnectRegistryA("", HKEY_CURRENT_USER, &connection), ERROR_SUCCESS);
    EXPECT_EQ(RegConnectRegistryA(nullptr, connection, remote.out()), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(connection), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(connection), ERROR_INVALID_HANDLE);
    Key none;
    EXPECT_EQ(RegOpenKeyExA(connection, "A", 0, KEY_READ, none.out()), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

    for (const char* path : {"A\\\\B", "\\A", "A\\\\"}) {
        Key key;
        EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, path, key), ERROR_INVALID_PARAMETER) << path;
    }
    Key tooLong;
    EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, std::string(256, 'k').c_str(), tooLong), ERROR_INVALID_PARAMETER);

    Key created;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Rights", created), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(std::exchange(created.handle, nullptr)), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Rights", 0, KEY_ALL_ACCESS, created.out()), ERROR_SUCCESS);
    Key readOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Rights", 0, KEY_READ, readOnly.out()), ERROR_SUCCESS);
    EXPECT_EQ(setValue(readOnly.handle, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
    Key child;
    EXPECT_EQ(createKey(readOnly.handle, "Child", child), ERROR_ACCESS_DENIED);
    Key writeOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Rights", 0, KEY_WRITE, writeOnly.out()), ERROR_SUCCESS);
    ASSERT_EQ(setValue(writeOnly.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(writeOnly.handle, "v").status, ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueExA(created.handle, "v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, WriteStoppedBeforeTheRenameLeavesThePreviousStore) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Crash", key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "v", REG_SZ, std::string("old", 4)), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);

    // The child dies with the new store written and synced but not in place.
    const int crashed = inChild([] {
        winshim::setRegistryWriteHook([](const char*) { _exit(42); });
        Key key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Crash", 0, KEY_WRITE, key.out()) != ERROR_SUCCESS) return 1;
        setValue(key.handle, "v", REG_SZ, std::string("new", 4));
        return 2;
    });
    ASSERT_EQ(crashed, 42);
    EXPECT_EQ(readBytes(m_store), before);
    EXPECT_EQ(storeDirectoryEntries().size(), 3u) << "the stopped write's temporary file stays behind";

    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Crash", 0, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.handle, "v").data, std::string("old", 4));
    ASSERT_EQ(setValue(key.handle, "v", REG_SZ, std::string("newer", 6)), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.handle, "v").data, std::string("newer", 6));
    EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
}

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

TEST_F(RegistryTest, StoreUnderARegularFileFailsWithCodes) {
    const fs::path file = m_directory / "plain-file";
    writeBytes(file, "x");
    setenv("DTM_REGISTRY_FILE", (file / "registry").c_str(), 1);

    HKEY connection = nullptr;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &connection), ERROR_SUCCESS);
    Key key;
    EXPECT_NE(makeKey(connection, kDeviceKey), ERROR_SUCCESS);
    EXPECT_NE(setValue(connection, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(connection, kParentKey, 0, KEY_WRITE, key.out()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(connection), ERROR_SUCCESS);
    EXPECT_EQ(winshim::registryWriteProblem(), (file / "registry").string() + ": its folder cannot be made (" +
                                                   file.string() + ": no such file (a part of its path is not a directory))");
    EXPECT_EQ(readBytes(file), "x");
}

TEST_F(RegistryTest, ReadableButUnwritableStoreOpensAndRefusesWrites) {
    // Both ways hold also for root.
    const struct {
        const char* what;
        std::function<void(const fs::path& store)> arrange;
        std::function<void(const fs::path& store)> undo;
        std::string problem;  // after the store's path
    } cases[] = {
        {"writers cannot take their lock",
         [](const fs::path& store) {
             fs::remove(store.string() + ".lock");
             fs::create_directory(store.string() + ".lock");
         },
         [](const fs::path& store) { fs::remove(store.string() + ".lock"); }, ".lock: is a directory"},
        {"store file marked read-only",
         [](const fs::path& store) { fs::permissions(store, fs::perms::owner_read | fs::perms::group_read); },
         [](const fs::path& store) { fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write); },
         ": marked read-only"},
    };
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);
    EXPECT_EQ(winshim::registryWriteProblem(), "");
    const std::set<std::string> entries = storeDirectoryEntries();
    for (const auto& unwritable : cases) {
        SCOPED_TRACE(unwritable.what);
        const fs::perms mode = fs::status(m_store).permissions();
        unwritable.arrange(m_store);
        const fs::perms arranged = fs::status(m_store).permissions();

        Key key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_WRITE | KEY_READ, key.out()), ERROR_SUCCESS);
        EXPECT_EQ(queryValue(key.handle, "v").data, dword(1));
        EXPECT_NE(setValue(key.handle, "v", REG_DWORD, dword(2)), ERROR_SUCCESS);
        EXPECT_NE(makeKey(key.handle, "Child"), ERROR_SUCCESS);
        Key parent;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParentKey, 0, KEY_WRITE, parent.out()), ERROR_SUCCESS);
        EXPECT_NE(RegDeleteKeyA(parent.handle, kDeviceName), ERROR_SUCCESS);
        EXPECT_EQ(readBytes(m_store), before);
        EXPECT_EQ(fs::status(m_store).permissions(), arranged) << "the store's mode is kept";
        EXPECT_EQ(winshim::registryWriteProblem(), m_store.string() + unwritable.problem);

        unwritable.undo(m_store);
        EXPECT_EQ(fs::status(m_store).permissions(), mode);
        // Finding the cause wrote nothing and left nothing behind.
        EXPECT_EQ(winshim::registryWriteProblem(), "");
        EXPECT_EQ(readBytes(m_store), before);
        EXPECT_EQ(storeDirectoryEntries(), entries);
    }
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

// Threads of one process that write at the same time each through keys of
// their own, made and closed again and again, take the writers' lock one
// after another: none waits on the lock that another one holds, and each
// write is kept.
TEST_F(RegistryTest, ThreadsOfOneProcessWriteOneAfterAnother) {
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

// A store of any width is read with a look-up in an index of names for each
// key and value: comparisons that grow with the names' logarithm, not with
// their number. The index compares as the registry does, without regard to
// case.
TEST_F(RegistryTest, AWideStoreIsReadInLogarithmicWorkPerName) {
    constexpr std::size_t kNames = 100'000;
    const struct {
        const char* what;
        std::string (*record)(std::size_t index);
        std::function<LONG()> lookUp;  // the last name, in capitals
    } shapes[] = {
        {"sibling keys", [](std::size_t index) { return "K LM \"k" + std::to_string(index) + '"'; },
         [] {
             Key key;
             return RegOpenKeyExA(HKEY_LOCAL_MACHINE, ("K" + std::to_string(kNames - 1)).c_str(), 0, KEY_READ,
                                  key.out());
         }},
        {"values of one key", [](std::size_t index) { return "V \"v" + std::to_string(index) + "\" 4 x01000000"; },
         [] {
             return RegQueryValueExA(HKEY_LOCAL_MACHINE, ("V" + std::to_string(kNames - 1)).c_str(), nullptr, nullptr,
                                     nullptr, nullptr);
         }},
    };
    fs::create_directories(m_store.parent_path());
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::vector<std::string> records{"K LM"};
        for (std::size_t index = 0; index < kNames; ++index) records.push_back(shape.record(index));
        records.push_back("K CU");
        writeBytes(m_store, storeText(records));

        const std::uint64_t before = winshim::registryNameComparisons();
        EXPECT_EQ(shape.lookUp(), ERROR_SUCCESS);
        // The store is read once, each name looked up and entered: two walks
        // down a balanced tree of at most kNames names, each at most twice
        // their logarithm deep (a search one by one takes kNames / 2 a name).
        EXPECT_LE(winshim::registryNameComparisons() - before, kNames * (4 * std::bit_width(kNames) + 2));
    }
}

// A key path deeper than a store may hold is refused, by the reader in one
// line (at the cost of a path that fits) and by the calls that take a path.
TEST_F(RegistryTest, KeysDeeperThanAStoreMayHoldAreRefused) {
    const std::string tooDeep = m_store.string() + ": deeper than a registry store may be (512 levels of keys)";
    std::uint64_t deepest = 0;  // the comparisons of reading the deepest path that fits
    const struct {
        std::size_t depth;
        std::string problem;
    } cases[] = {{512, ""}, {513, tooDeep}, {1'000'000, tooDeep}};
    fs::create_directories(m_store.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        writeBytes(m_store, storeText({"K LM", keyLine(c.depth, "a"), "K CU"}));
        Key key;
        const std::uint64_t before = winshim::registryNameComparisons();
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a", 0, KEY_READ, key.out()),
                  c.problem.empty() ? ERROR_SUCCESS : ERROR_BADDB);
        const std::uint64_t comparisons = winshim::registryNameComparisons() - before;
        if (c.problem.empty()) deepest = comparisons;
        EXPECT_LE(comparisons, deepest);
        EXPECT_EQ(winshim::registryReadProblem(), c.problem);
    }

    fs::remove(m_store);
    Key fits;
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, keyPath(512, "b").c_str(), fits), ERROR_SUCCESS);
    const std::string before = readBytes(m_store);
    Key deeper;
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, keyPath(513, "b").c_str(), deeper), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, keyPath(513, "b").c_str(), 0, KEY_READ, deeper.out()),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(readBytes(m_store), before);
}

// No write leaves a store that the reader refuses: one that would grow past
// the bound (a store at the bound that gains a value, keys written compactly
// that the writer writes with their whole paths) is refused with its cause,
// the store as it was. A write that changes nothing still fits.
TEST_F(RegistryTest, AWriteThatWouldMakeAStoreTheReaderRefusesIsRefused) {
    const std::string tooLarge = m_store.string() + ": the write would make it larger than a registry store may be (16 MiB)";
    // A store at the bound as the writer writes it: one value of hex digits.
    const std::string head = "tvq-registry 1\nK LM\nV \"ab\" 3 x";
    const std::string tail = "\nK CU\nE 3\n";
    const std::size_t digits = winshim::registry::kMaxStoreSize - head.size() - tail.size();
    ASSERT_EQ(digits % 2, 0u) << "hex digits come in pairs";
    const std::string atTheBound = head + std::string(digits, '0') + tail;
    // Chains of keys of the longest names, each written in one line: with
    // their whole paths, as the writer writes every key, 1 GB.
    std::vector<std::string> chains{"K LM"};
    for (int chain = 0; chain < 32; ++chain) {
        const std::string name = std::string(253, 'n') + static_cast<char>('0' + chain / 10) + static_cast<char>('0' + chain % 10);
        chains.push_back(keyLine(512, name));
    }
    chains.push_back("K CU");
    const struct {
        const char* what;
        std::string store;
        std::string problem;  // of a write that changes nothing
    } cases[] = {
        {"a store at the bound", atTheBound, ""},
        {"32 chains of 512 keys, each in one line", storeText(chains), tooLarge},
    };
    fs::create_directories(m_store.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(m_store, c.store);
        EXPECT_EQ(queryValue(HKEY_LOCAL_MACHINE, "none").status, ERROR_FILE_NOT_FOUND) << "it reads";
        EXPECT_EQ(winshim::registryWriteProblem(), c.problem);
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "new", REG_DWORD, dword(1)), ERROR_DISK_FULL);
        // A key made is written when its handle is closed, which answers so.
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, "New", key), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(std::exchange(key.handle, nullptr)), ERROR_DISK_FULL);
        EXPECT_TRUE(readBytes(m_store) == c.store) << "the store changed";
        EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
    }
}

// A store makes no more keys than its bound, the keys that its key lines
// name on their paths counted: one past it is refused in one line, in a few
// hundred MB as a store at the bound is read (about 550 MiB here, with the
// sanitizer's own), however many more keys its lines name (8,000 chains 512
// deep: 4 million keys in 16.4 MB).
TEST_F(RegistryTest, AStoreMakesNoMoreKeysThanItsBound) {
    using winshim::registry::kMaxEntries;
    const std::string tooMany = m_store.string() + ": more keys and values than a registry store may hold (2000000)";
    std::vector<std::string> chains{"K LM"};
    for (int chain = 0; chain < 8000; ++chain) chains.push_back(chainLine("c" + std::to_string(chain), 512));
    chains.push_back("K CU");
    const struct {
        const char* what;
        std::string store;
        std::string problem;
    } cases[] = {
        {"2,000,000 keys, most of them named on paths", chainsStore(kMaxEntries), ""},
        {"one key more", chainsStore(kMaxEntries + 1), tooMany},
        {"1,999,999 keys and two values", chainsStore(kMaxEntries - 1, 2), tooMany},
        {"8,000 chains 512 deep", storeText(chains), tooMany},
    };
    ASSERT_LE(cases[2].store.size(), winshim::registry::kMaxStoreSize);
    fs::create_directories(m_store.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(m_store, c.store);
        const std::uint64_t before = test_support::bytesTouched();
        EXPECT_EQ(winshim::registryReadProblem(), c.problem);
        const std::uint64_t touched = test_support::bytesTouched() - before;
        std::cout << c.what << ": " << (touched >> 20) << " MiB touched" << std::endl;
        EXPECT_LE(touched, std::uint64_t{768} << 20);
    }
}

// A write is checked against every rule of the reader before it replaces the
// store, on trees built directly: its depth (no call reaches past it: the
// calls refuse a deeper path), its keys and its size. Past the keys through
// a call, the store stays as it was.
TEST_F(RegistryTest, AWriteIsCheckedAgainstEveryRuleOfTheReader) {
    using winshim::registry::kMaxEntries;
    using winshim::registry::Store;
    const auto chain = [](std::size_t depth) {
        Store store;
        winshim::registry::Key* key = &store.roots[0];
        for (std::size_t level = 0; level < depth; ++level) key = &key->addSubkey("k");
        return store;
    };
    const auto data = [](std::size_t bytes) {
        Store store;
        store.roots[1].setValue("v", REG_BINARY, std::string(bytes, 'x'));
        return store;
    };
    const struct {
        const char* what;
        std::function<Store()> tree;
        LONG code;
        std::string problem;
    } cases[] = {
        {"512 levels", [&] { return chain(512); }, ERROR_SUCCESS, ""},
        {"513 levels", [&] { return chain(513); }, ERROR_BADDB,
         "the write would make it deeper than a registry store may be (512 levels of keys)"},
        {"2,000,001 keys, which no text of 16 MiB holds", [&] { return twoLevels(kMaxEntries + 1); },
         ERROR_DISK_FULL, "the write would make it larger than a registry store may be (16 MiB)"},
        {"8 MiB of data, 16 MiB of text", [&] { return data(std::size_t{8} << 20); }, ERROR_DISK_FULL,
         "the write would make it larger than a registry store may be (16 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        std::string problem;
        EXPECT_EQ(winshim::registry::fileText(c.tree(), text, &problem), c.code);
        EXPECT_EQ(problem, c.problem);
        Store readBack;
        if (c.code == ERROR_SUCCESS) {
            EXPECT_EQ(winshim::registry::parse(text, readBack), ERROR_SUCCESS);
        }
    }

    // Keys at the bound, named on the paths of a few lines, which the writer
    // would write each on a line of its own.
    const std::string atTheBound = chainsStore(kMaxEntries);
    fs::create_directories(m_store.parent_path());
    writeBytes(m_store, atTheBound);
    Key key;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "New", key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(std::exchange(key.handle, nullptr)), ERROR_DISK_FULL);
    EXPECT_TRUE(readBytes(m_store) == atTheBound) << "the store changed";
}

// A store is read and written only in a folder that no other user can
// write, by the rule of the trial program's places: another user could put
// a store of theirs there, or a link where the writer makes its files. A
// folder not there yet is judged where it would be made: an empty store,
// which a write makes this user's, in a sticky folder as in /tmp too (made
// exclusively, so that a name another user has is theirs and refused), but
// not in a folder where others could rename what is made.
TEST_F(RegistryTest, AStoreIsKeptOnlyInAFolderNoOtherUserCanWrite) {
    const fs::path folder = m_store.parent_path();
    const std::string kept = storeText({"K LM", keyLine(1, "Kept"), "K CU"});
    struct Case {
        const char* what;
        std::function<void()> make;  // the store's folder, with a store in it
        std::string refusal;         // the cause's start after the store's path; empty: used
        bool needsRoot = false;
    };
    const std::string other = std::to_string(kOtherUser);
    const Case cases[] = {
        {"a folder of this user's", [&] { fs::create_directory(folder); }, ""},
        {"a folder not there yet, in one others can write as in /tmp",
         [&] { ASSERT_EQ(::chmod(m_directory.c_str(), 01777), 0); }, ""},
        {"a folder not there yet, in one others can write that is not sticky",
         [&] { ASSERT_EQ(::chmod(m_directory.c_str(), 0777), 0); },
         ": another user can write in its folder " + folder.string() + ": the folder " + m_directory.string() +
             " is writable by others (mode 0777) and not sticky"},
        {"a folder not there yet, in one others can write but not read",
         [&] { ASSERT_EQ(::chmod(m_directory.c_str(), 0733), 0); },
         ": another user can write in its folder " + folder.string() + ": the folder " + m_directory.string() +
             " is writable by others (mode 0733) and not sticky"},
        {"a folder another user made first, in one others can write as in /tmp",
         [&] {
             ASSERT_EQ(::chmod(m_directory.c_str(), 01777), 0);
             fs::create_directory(folder);
             ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " belongs to user " + other,
         true},
        {"a folder others can write",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " is writable by others (mode 0777) and not sticky; chmod go-w " + folder.string() +
             " leaves it to its owner"},
        {"a folder others can write but not read",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chmod(folder.c_str(), 0733), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " is writable by others (mode 0733) and not sticky; chmod go-w " + folder.string() +
             " leaves it to its owner"},
        {"a sticky folder others can write",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
         },
         ": another user can write in its folder " + folder.string() + ", which is writable by others (mode 1777)"},
        {"a link to a folder others can write",
         [&] {
             fs::create_directory(m_directory / "shared");
             ASSERT_EQ(::chmod((m_directory / "shared").c_str(), 0777), 0);
             fs::create_directory_symlink(m_directory / "shared", folder);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " +
             (m_directory / "shared").string() + " is writable by others (mode 0777) and not sticky"},
        {"another user's folder",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " belongs to user " + other,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.what << ": only root gives a folder to another user\n";
            continue;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::remove_all(m_directory / "shared", ignored);
        ASSERT_EQ(::chmod(m_directory.c_str(), 0700), 0);
        c.make();
        const bool there = fs::exists(folder);
        if (there) writeBytes(m_store, kept);

        const std::string read = winshim::registryReadProblem();
        const LONG created = makeKey(HKEY_LOCAL_MACHINE, "New");
        if (c.refusal.empty()) {
            EXPECT_EQ(read, "");
            EXPECT_EQ(created, ERROR_SUCCESS);
            EXPECT_NE(readBytes(m_store).find("New"), std::string::npos);
            struct stat status {};
            ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, ::geteuid());
            if (!there) {
                EXPECT_EQ(status.st_mode & 07777, 0700u);
            }
            continue;
        }
        EXPECT_EQ(read.rfind(m_store.string() + c.refusal, 0), 0u) << read;
        EXPECT_NE(read.find("DTM_REGISTRY_FILE"), std::string::npos) << read;
        std::vector<winshim::RegistryKeyValue> values;
        EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Kept", values), ERROR_ACCESS_DENIED);
        EXPECT_EQ(created, ERROR_ACCESS_DENIED);
        EXPECT_EQ(winshim::registryWriteProblem(), read);
        if (!there) {
            EXPECT_FALSE(fs::exists(folder)) << "the folder was made";
            continue;
        }
        EXPECT_TRUE(readBytes(m_store) == kept) << "the store changed";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "a file was made";
    }
}

// A store's folder that is missing in a sticky folder is made exclusively
// and judged again once made: when another user puts its name there between
// the judge and the making (a folder anyone can write, or a link to a folder
// elsewhere), the write goes into it for nothing below it, and is refused in
// the rule's words; a link put in place of the folder just made is not
// followed, and the write makes nothing where it leads.
TEST_F(RegistryTest, AFolderMadeInAStickyFolderIsJudgedAgainOnceMade) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a folder to another user";
    static fs::path s_taken;
    static fs::path s_elsewhere;
    s_taken = m_directory / "taken";
    s_elsewhere = m_directory / "elsewhere";
    ASSERT_EQ(::chmod(m_directory.c_str(), 01777), 0);
    const fs::path store = s_taken / "sub" / "registry";
    setenv("DTM_REGISTRY_FILE", store.c_str(), 1);
    const std::string othersCanWrite =
        store.string() + ": another user can write in its folder " + (s_taken / "sub").string() + ": ";
    const std::string other = std::to_string(kOtherUser);
    const struct {
        const char* what;
        winshim::RegistryFolderHook beforeMaking;
        winshim::RegistryFolderHook made;  // given each folder just made
        LONG result;
        std::string problem;  // how a write is refused once it has failed
    } cases[] = {
        {"a folder anyone can write",
         [](const char*) {
             fs::create_directory(s_taken);
             ::chmod(s_taken.c_str(), 0777);
             ::chown(s_taken.c_str(), kOtherUser, kOtherUser);
         },
         nullptr, ERROR_ACCESS_DENIED, othersCanWrite + "the folder " + s_taken.string() + " belongs to user " + other},
        {"a link to a folder of this user's",
         [](const char*) {
             fs::create_directory_symlink(s_elsewhere, s_taken);
             ::lchown(s_taken.c_str(), kOtherUser, kOtherUser);
         },
         nullptr, ERROR_ACCESS_DENIED, othersCanWrite + "the link " + s_taken.string() + " belongs to user " + other},
        {"a link in place of the folder just made", nullptr,
         [](const char* made) {
             if (s_taken != made) return;
             fs::rename(s_taken, s_taken.string() + ".made");
             fs::create_directory_symlink(s_elsewhere, s_taken);
             ::lchown(s_taken.c_str(), kOtherUser, kOtherUser);
         },
         ERROR_PATH_NOT_FOUND, othersCanWrite + "the link " + s_taken.string() + " belongs to user " + other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(s_taken, ignored);
        fs::remove_all(s_taken.string() + ".made", ignored);
        fs::remove_all(s_elsewhere, ignored);
        fs::create_directory(s_elsewhere);
        winshim::setRegistryFolderHook(c.beforeMaking);
        winshim::setRegistryMadeFolderHook(c.made);
        EXPECT_EQ(makeKey(HKEY_LOCAL_MACHINE, "New"), c.result);
        winshim::setRegistryFolderHook(nullptr);
        winshim::setRegistryMadeFolderHook(nullptr);
        const std::string problem = winshim::registryWriteProblem();
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        // Each folder looked at where it is, not through the link: a system
        // that protects links in sticky folders (fs.protected_symlinks)
        // lets no other user's be followed there, root included.
        for (const fs::path& folder : {s_taken, s_elsewhere}) {
            if (!fs::is_directory(fs::symlink_status(folder))) continue;
            for (const auto& entry : fs::directory_iterator(folder)) ADD_FAILURE() << entry.path() << " was made";
        }
    }
}

// A store is judged whole, as the kernel will resolve its path once made,
// before anything is made: through another user's link in a folder anyone
// can write, or past a folder to be made in a sticky folder, back out of it
// and into a folder anyone can write, a refused write makes no folder. A
// store file that another user owns or can write (named whole, or from the
// working folder) is neither read nor written, and is left as it was.
TEST_F(RegistryTest, AStoreIsJudgedBeforeAnythingIsMadeAndItsFileToo) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a link or a file to another user";
    const fs::path shared = m_directory / "shared";
    const fs::path own = m_directory / "own";
    const fs::path sticky = m_directory / "sticky";
    fs::create_directory(shared);
    fs::create_directory(own);
    fs::create_directory(sticky);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    fs::create_directory_symlink(own, shared / "dlink");
    ASSERT_EQ(::lchown((shared / "dlink").c_str(), kOtherUser, kOtherUser), 0);
    const struct {
        const char* what;
        std::string store;
        std::string cause;  // after the store's path
    } paths[] = {
        {"through another user's link", (shared / "dlink" / "newsub" / "store").string(),
         ": another user can write in its folder " + (shared / "dlink" / "newsub").string() + ": the folder " +
             shared.string() + " is writable by others"},
        {"into a folder anyone can write, past one to be made in a sticky folder",
         (sticky / "new" / ".." / ".." / "shared" / "made" / "store").string(),
         ": another user can write in its folder " + (sticky / "new" / ".." / ".." / "shared" / "made").string() +
             ": the folder " + shared.string() + " is writable by others"},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.what);
        setenv("DTM_REGISTRY_FILE", c.store.c_str(), 1);
        EXPECT_EQ(makeKey(HKEY_LOCAL_MACHINE, "New"), ERROR_ACCESS_DENIED);
        const std::string problem = winshim::registryWriteProblem();
        EXPECT_EQ(problem.rfind(c.store + c.cause, 0), 0u) << problem;
        EXPECT_TRUE(fs::is_empty(own)) << "a folder was made through the link";
        EXPECT_TRUE(fs::is_empty(sticky)) << "a folder was made in the sticky folder";
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1) << "a folder was made";
    }

    setenv("DTM_REGISTRY_FILE", m_store.c_str(), 1);
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Kept", key), ERROR_SUCCESS);
    }
    const std::string kept = readBytes(m_store);
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
        std::string cause;  // after the store's path, as named
    } cases[] = {
        {"a store others can write", 0666, 0,
         ": another user can change the store: the file " + m_store.string() +
             " is writable by others (mode 0666); chmod go-w " + m_store.string() + " leaves it to its owner"},
        {"a store others can write but not read", 0662, 0,
         ": another user can change the store: the file " + m_store.string() +
             " is writable by others (mode 0662); chmod go-w " + m_store.string() + " leaves it to its owner"},
        {"another user's store", 0600, kOtherUser,
         ": another user can change the store: the file " + m_store.string() + " belongs to user " +
             std::to_string(kOtherUser)},
    };
    // The file is judged again under the writers' lock: it may have become
    // so while a write waited for the lock, which another process held.
    const std::string lockFile = m_store.string() + ".lock";
    posixio::FileDescriptor lock;
    LockClock::install();
    const fs::path working = fs::current_path();
    for (const bool relative : {false, true}) {
        const std::string named = relative ? m_store.filename().string() : m_store.string();
        setenv("DTM_REGISTRY_FILE", named.c_str(), 1);
        if (relative) fs::current_path(m_store.parent_path());
        for (const auto& c : cases) {
            for (const bool whileWaiting : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (relative ? ", named from the working folder" : "") +
                             (whileWaiting ? ", made so while a write waits for the lock" : ""));
                const auto makeIt = [&] {
                    ASSERT_EQ(::chmod(m_store.c_str(), c.mode), 0);
                    ASSERT_EQ(::chown(m_store.c_str(), c.owner, c.owner), 0);
                };
                if (whileWaiting) {
                    ASSERT_EQ(::chmod(m_store.c_str(), 0600), 0);
                    ASSERT_EQ(::chown(m_store.c_str(), 0, 0), 0);
                    ASSERT_EQ(winshim::registryWriteProblem(), "");
                    lock.reset(open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
                    ASSERT_EQ(flock(lock.get(), LOCK_EX), 0);
                    LockClock::onPause = [&] {
                        if (!lock.valid()) return;
                        makeIt();
                        lock.reset();
                    };
                    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
                    EXPECT_FALSE(lock.valid()) << "the write did not wait";
                } else {
                    makeIt();
                }
                const std::string read = winshim::registryReadProblem();
                EXPECT_EQ(read.rfind(named + c.cause, 0), 0u) << read;
                std::vector<winshim::RegistryKeyValue> values;
                EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Kept", values), ERROR_ACCESS_DENIED);
                EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
                EXPECT_EQ(winshim::registryWriteProblem(), read);
                EXPECT_TRUE(readBytes(m_store) == kept) << "the store changed";
                struct stat status {};
                ASSERT_EQ(::stat(m_store.c_str(), &status), 0);
                EXPECT_EQ(status.st_mode & 0777, c.mode);
                EXPECT_EQ(status.st_uid, c.owner);
            }
        }
        ASSERT_EQ(::chmod(m_store.c_str(), 0600), 0);
        ASSERT_EQ(::chown(m_store.c_str(), 0, 0), 0);
    }
    fs::current_path(working);
}

// A user who is not root, refused for another user's store file, is told
// what she can do: in a folder of her own, remove or rename it; elsewhere,
// use a folder of her own.
TEST_F(RegistryTest, AnotherUsersStoreFileInAFolderOfHerOwnMayBeRemovedOrRenamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
    constexpr uid_t kUser = kOtherUser - 1;
    ASSERT_EQ(::chmod(m_directory.c_str(), 0755), 0);
    const struct {
        const char* what;
        uid_t folderOwner;
        std::string remedy;
    } cases[] = {
        {"in a folder of hers", kUser, "; it is in a folder of yours: remove or rename it"},
        {"in root's folder", 0, "; only root can change that: use a folder of your own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(m_store.parent_path(), ignored);
        fs::create_directory(m_store.parent_path());
        ASSERT_EQ(::chown(m_store.parent_path().c_str(), c.folderOwner, c.folderOwner), 0);
        writeBytes(m_store, storeText({"K LM", "K CU"}));
        ASSERT_EQ(::chown(m_store.c_str(), kOtherUser, kOtherUser), 0);
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const int status = inChild([&] {
            ::close(channel[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) return 1;
            const std::string problem = winshim::registryReadProblem();
            return ::write(channel[1], problem.data(), problem.size()) == ssize_t(problem.size()) ? 0 : 2;
        });
        ::close(channel[1]);
        std::string problem;
        char buffer[4096];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, std::size_t(got));
        ::close(channel[0]);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(problem.rfind(m_store.string() + ": another user can change the store: the file " + m_store.string() +
                                    " belongs to user " + std::to_string(kOtherUser),
                                0),
                  0u)
            << problem;
        EXPECT_TRUE(problem.ends_with(c.remedy)) << problem;
    }
}

// The store is read through the descriptor that was judged: a file that
// another user puts at the store's path between the judge and the open (one
// of theirs, or one they can write) is not believed, nor written over.
TEST_F(RegistryTest, AStoreFilePutInPlaceAfterTheJudgeIsNotBelieved) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Kept", key), ERROR_SUCCESS);
    }
    static fs::path s_store;
    static fs::path s_planted;
    s_store = m_store;
    s_planted = m_directory / "planted";
    const std::string planted = storeText({"K LM", keyLine(1, "Planted"), "K CU"});
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
        std::string cause;  // after the store's path
    } cases[] = {
        {"another user's file", 0600, kOtherUser,
         ": another user can change the store: the file " + m_store.string() + " belongs to user " +
             std::to_string(kOtherUser)},
        {"a file others can write but not read", 0662, 0,
         ": another user can change the store: the file " + m_store.string() + " is writable by others (mode 0662)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(s_planted, planted);
        ASSERT_EQ(::chmod(s_planted.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(s_planted.c_str(), c.owner, c.owner), 0);
        const std::string kept = readBytes(m_store);
        // Put in place once, at the first open after a judge.
        winshim::setRegistryReadHook([](const char*) {
            fs::rename(s_planted, s_store);
            winshim::setRegistryReadHook(nullptr);
        });
        std::vector<winshim::RegistryKeyValue> values;
        EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Planted", values), ERROR_ACCESS_DENIED);
        EXPECT_TRUE(values.empty());
        const std::string read = winshim::registryReadProblem();
        EXPECT_EQ(read.rfind(m_store.string() + c.cause, 0), 0u) << read;
        EXPECT_TRUE(readBytes(m_store) == planted);

        writeBytes(s_planted, planted);
        ASSERT_EQ(::chmod(s_planted.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(s_planted.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(m_store.c_str(), 0600), 0);
        ASSERT_EQ(::chown(m_store.c_str(), 0, 0), 0);
        writeBytes(m_store, kept);
        winshim::setRegistryReadHook([](const char*) {
            fs::rename(s_planted, s_store);
            winshim::setRegistryReadHook(nullptr);
        });
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
        EXPECT_TRUE(readBytes(m_store) == planted) << "the planted file was written over";
        ASSERT_EQ(::chmod(m_store.c_str(), 0600), 0);
        ASSERT_EQ(::chown(m_store.c_str(), 0, 0), 0);
        writeBytes(m_store, kept);
    }
}

// A write judges the store's path again once it holds the writers' lock: a
// folder on the path that became a link to a folder anyone can write while
// the write waited is refused, and the store found there is neither read
// nor written over, though the file itself is this user's and its own.
TEST_F(RegistryTest, AStorePathChangedWhileAWriteWaitsForTheLockIsJudgedAgain) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Kept", key), ERROR_SUCCESS);
    }
    static fs::path s_folder;
    static fs::path s_open;
    static posixio::FileDescriptor s_held;
    s_folder = m_store.parent_path();
    s_open = m_directory / "open";
    fs::create_directory(s_open);
    ASSERT_EQ(::chmod(s_open.c_str(), 0777), 0);
    const std::string planted = storeText({"K LM", keyLine(1, "Planted"), "K CU"});
    writeBytes(s_open / "registry", planted);
    ASSERT_EQ(::chmod((s_open / "registry").c_str(), 0600), 0);
    s_held.reset(::open((m_store.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(s_held.valid());
    ASSERT_EQ(::flock(s_held.get(), LOCK_EX), 0);
    LockClock::install();
    LockClock::onPause = [] {
        fs::rename(s_folder, s_folder.string() + ".old");
        fs::create_directory_symlink(s_open, s_folder);
        s_held.reset();
        LockClock::onPause = nullptr;
    };
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
    EXPECT_GT(LockClock::paused, 0ms) << "the write did not wait for the lock";
    const std::string problem = winshim::registryWriteProblem();
    EXPECT_EQ(problem.rfind(m_store.string() + ": another user can write in its folder " + s_folder.string() +
                                ": the folder " + s_open.string() + " is writable by others (mode 0777)",
                            0),
              0u)
        << problem;
    EXPECT_TRUE(readBytes(s_open / "registry") == planted) << "the store found through the link was written over";
    s_held.reset();
}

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

// A write removes the temporary files that this user's writes left behind
// (a process killed before its rename), and nothing else named like them:
// not another user's file (root's write would otherwise remove it), a link,
// a folder, a file with a second name, or a name that no write makes.
TEST_F(RegistryTest, AWriteRemovesOnlyTheLeftoversOfThisUsersWrites) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    const fs::path folder = m_store.parent_path();
    const fs::path elsewhere = m_directory / "elsewhere";
    writeBytes(elsewhere, "a file of this user's");
    const struct {
        const char* what;
        const char* name;
        std::function<void(const fs::path& path)> plant;
        bool removed;
        bool needsRoot = false;
    } cases[] = {
        {"a leftover of this user's", "registry.tmp.aZ09xy", [](const fs::path& path) { writeBytes(path, "left"); },
         true},
        {"another user's file", "registry.tmp.Other1",
         [](const fs::path& path) {
             writeBytes(path, "another user's");
             ASSERT_EQ(lchown(path.c_str(), kOtherUser, kOtherUser), 0);
         },
         false, true},
        {"a link", "registry.tmp.Link01", [&](const fs::path& path) { fs::create_symlink(elsewhere, path); }, false},
        {"a folder", "registry.tmp.Dir001", [](const fs::path& path) { fs::create_directory(path); }, false},
        {"a file with a second name", "registry.tmp.Named2",
         [&](const fs::path& path) {
             writeBytes(path, "named twice");
             fs::create_hard_link(path, m_directory / "second-name");
         },
         false},
        {"a name no write makes", "registry.tmp.garbage", [](const fs::path& path) { writeBytes(path, "x"); }, false},
        {"a name no write makes", "registry.tmp.short", [](const fs::path& path) { writeBytes(path, "x"); }, false},
    };
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        if (c.needsRoot && geteuid() != 0) {
            skipped.push_back(c.what);
            continue;
        }
        c.plant(folder / c.name);
    }
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    for (const auto& c : cases) {
        if (c.needsRoot && geteuid() != 0) continue;
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.name)), !c.removed) << c.what;
    }
    EXPECT_EQ(readBytes(elsewhere), "a file of this user's");
    for (const std::string& what : skipped) {
        std::cout << "[  SKIPPED ] " << what << ": only root makes another user's files\n";
    }
}

// A write that fails after making its temporary file removes that file, and
// not another file that was put under its name meanwhile.
TEST_F(RegistryTest, AFailedWriteRemovesItsOwnTemporaryFileOnly) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    static fs::path s_store;
    s_store = m_store;
    // Before the rename: the temporary file is moved aside and another put
    // under its name, and the store becomes a folder that nothing replaces.
    winshim::setRegistryWriteHook([](const char* temporary) {
        fs::rename(temporary, s_store.parent_path() / "moved-aside");
        writeBytes(temporary, "another file");
        fs::remove(s_store);
        fs::create_directories(s_store / "inside");
    });
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
    EXPECT_NE(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    winshim::setRegistryWriteHook(nullptr);
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(m_store.parent_path())) {
        if (entry.path().filename().string().starts_with("registry.tmp.")) others.push_back(readBytes(entry.path()));
    }
    EXPECT_EQ(others, std::vector<std::string>{"another file"});
}

// A file-size limit fails a write in one answer, as a full disk does, and
// the write leaves the process's signal dispositions, which are its host's,
// as they are: a handler for SIGXFSZ stays in place throughout, and is not
// called for the write's own signal. The writing thread's signal mask is
// after each write as it was before it, SIGXFSZ blocked there or not.
TEST_F(RegistryTest, AFileSizeLimitFailsAWriteAndLeavesTheHostsSignalHandling) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "SIGXFSZ blocked in the thread" : "SIGXFSZ not blocked in the thread");
        const int ended = inChild([blocked] {
            static int s_handled = 0;
            static bool s_heldInPlace = false;
            struct sigaction handler {};
            handler.sa_handler = [](int) { ++s_handled; };
            ::sigemptyset(&handler.sa_mask);
            if (::sigaction(SIGXFSZ, &handler, nullptr) != 0) return 1;
            sigset_t fileSize;
            ::sigemptyset(&fileSize);
            ::sigaddset(&fileSize, SIGXFSZ);
            if (::pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &fileSize, nullptr) != 0) return 1;
            const auto maskKept = [blocked] {
                sigset_t mask;
                return ::pthread_sigmask(SIG_BLOCK, nullptr, &mask) == 0 && ::sigismember(&mask, SIGXFSZ) == blocked;
            };
            // While a write runs, the handler is the process's.
            winshim::setRegistryWriteHook([](const char*) {
                struct sigaction now {};
                ::sigaction(SIGXFSZ, nullptr, &now);
                s_heldInPlace = now.sa_handler != SIG_IGN && now.sa_handler != SIG_DFL;
            });
            Key key;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()) != ERROR_SUCCESS) return 2;
            if (setValue(key.handle, "small", REG_DWORD, dword(1)) != ERROR_SUCCESS || !s_heldInPlace) return 3;
            if (!maskKept()) return 7;
            const rlimit limit{200, 200};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
            if (setValue(key.handle, "large", REG_BINARY, std::string(1000, 'x')) != ERROR_DISK_FULL) return 5;
            if (!maskKept()) return 8;
            return s_handled == 0 ? 0 : 6;
        });
        EXPECT_EQ(ended, 0);
    }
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

// A store that is a symbolic link is read where it leads, but not written:
// the write would replace the link with a file of its own. A link that leads
// nowhere likewise. A store that is written keeps its mode.
TEST_F(RegistryTest, AStoreThatIsALinkIsNotReplacedAndAStoreKeepsItsMode) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    const fs::path target = m_directory / "target";
    fs::rename(m_store, target);
    const std::string stored = readBytes(target);
    const std::string isALink =
        m_store.string() + ": is a symbolic link, which a write would replace instead of writing where it leads";
    const struct {
        const char* what;
        fs::path leadsTo;
        bool keyFound;
    } links[] = {
        {"a link to a store", target, true},
        {"a link that leads nowhere", m_directory / "missing", false},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.what);
        fs::create_symlink(link.leadsTo, m_store);
        Key key;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_READ, key.out()),
                  link.keyFound ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
        EXPECT_EQ(makeKey(HKEY_LOCAL_MACHINE, "New"), ERROR_ACCESS_DENIED);
        EXPECT_EQ(winshim::registryWriteProblem(), isALink);
        EXPECT_TRUE(fs::is_symlink(m_store));
        EXPECT_EQ(readBytes(target), stored);
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_directory / "missing")));
        fs::remove(m_store);
    }

    fs::rename(target, m_store);
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0640), fs::perms(0604), fs::perms(0600)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::permissions(m_store, mode);
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(static_cast<DWORD>(mode))), ERROR_SUCCESS);
        EXPECT_EQ(fs::status(m_store).permissions(), mode);
    }
}

// A key tree of any depth is freed without recursion: here on a thread of a
// small stack, which a recursive free of the chain would overflow.
TEST(RegistryKeyTree, AChainOfAnyDepthIsFreedWithoutRecursion) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{1} << 20), 0);
    pthread_t thread;
    const auto body = [](void*) -> void* {
        winshim::registry::Key root;
        winshim::registry::Key* key = &root;
        for (int level = 0; level < 100'000; ++level) key = &key->addSubkey("k");
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, nullptr), 0);
    EXPECT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
}

// Values and subkeys are found by name in either case and added once, and
// removing one keeps the others in their order, each found by its name: in
// short lists, searched name by name, and in longer ones, searched through
// their index, on either side of the length at which a list gets one.
TEST(RegistryKeyTree, NamesAreFoundAddedOnceAndRemovedInListsOfEveryLength) {
    const auto upper = [](std::string name) {
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    for (const std::size_t length : {1, 3, 7, 8, 9, 30}) {
        SCOPED_TRACE("length " + std::to_string(length));
        // Written out of their order, each after a name that orders after it now and then.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < length; ++i) names.push_back("n" + std::to_string((i * 11 + 5) % length));
        winshim::registry::Key key;
        for (const std::string& name : names) {
            bool added = false;
            key.subkeyOrAdd(name, added);
            EXPECT_TRUE(added) << name;
            key.setValue(name, REG_SZ, name);
        }
        for (const std::string& name : names) {
            bool added = true;
            EXPECT_EQ(key.subkeyOrAdd(upper(name), added).name(), name);
            EXPECT_FALSE(added) << name;
            EXPECT_FALSE(key.addValue({upper(name), REG_SZ, "again"})) << name;
        }
        key.setValue(upper(names.back()), REG_DWORD, "last");
        std::vector<std::string> left = names;
        for (const std::size_t place : {length / 2, std::size_t{0}}) {
            if (place >= left.size()) continue;
            EXPECT_TRUE(key.removeValue(upper(left[place]))) << left[place];
            EXPECT_TRUE(key.removeSubkey(upper(left[place]))) << left[place];
            EXPECT_FALSE(key.removeValue(left[place])) << left[place];
            EXPECT_FALSE(key.removeSubkey(left[place])) << left[place];
            EXPECT_EQ(key.value(left[place]), nullptr);
            EXPECT_EQ(key.subkey(left[place]), nullptr);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(place));
        }
        ASSERT_EQ(key.values().size(), left.size());
        ASSERT_EQ(key.subkeys().size(), left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(key.values()[i].name, left[i]);
            EXPECT_EQ(key.subkeys()[i].name(), left[i]);
            const winshim::registry::Value* value = key.value(upper(left[i]));
            ASSERT_NE(value, nullptr) << left[i];
            EXPECT_EQ(value->data, left[i] == names.back() ? "last" : left[i]);
            ASSERT_NE(key.subkey(upper(left[i])), nullptr) << left[i];
            EXPECT_EQ(key.subkey(upper(left[i]))->name(), left[i]);
        }
    }
}

// Each key line makes its key where its whole path leads, whatever root and
// path the line before named: a key of the same name elsewhere, a name
// written in another case, the other root.
TEST(RegistryKeyTree, EachKeyLineIsReadWhereItsPathLeads) {
    using winshim::registry::Root;
    winshim::registry::Store store;
    ASSERT_EQ(winshim::registry::parse(storeText({"K LM", "K CU", R"(K LM "a")", R"(K LM "a" "b")", R"(K LM "c")",
                                                  R"(K LM "a" "b" "c")", R"(K LM "A" "x")", R"(K CU "a")",
                                                  R"(K CU "a" "b")", R"(V "v" 4 x01000000)"}),
                                       store),
              ERROR_SUCCESS);
    const auto subkeys = [&](Root root, const winshim::registry::Path& path) {
        std::vector<std::string> names;
        if (const winshim::registry::Key* key = store.find(root, path)) {
            for (const auto& subkey : key->subkeys()) names.push_back(subkey.name());
        } else {
            names.push_back("(no key)");
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(subkeys(Root::LocalMachine, {}), (Names{"a", "c"}));
    EXPECT_EQ(subkeys(Root::LocalMachine, {"a"}), (Names{"b", "x"}));
    EXPECT_EQ(subkeys(Root::LocalMachine, {"a", "b"}), Names{"c"});
    EXPECT_EQ(subkeys(Root::LocalMachine, {"c"}), Names{});
    EXPECT_EQ(subkeys(Root::CurrentUser, {"a"}), Names{"b"});
    ASSERT_NE(store.find(Root::CurrentUser, {"a", "b"}), nullptr);
    EXPECT_NE(store.find(Root::CurrentUser, {"a", "b"})->value("v"), nullptr);
    EXPECT_TRUE(store.find(Root::LocalMachine, {"a", "b"})->values().empty());
}

TEST_F(RegistryTest, DamagedStoreIsReportedAndLeftAlone) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "DLLPATH", REG_SZ, std::string("/x.so", 6)), ERROR_SUCCESS);
    }
    const std::string good = readBytes(m_store);
    const std::string withoutEnd = good.substr(0, good.rfind("E "));
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"empty file", ""},
        {"not a store", "hello\n"},
        {"newer format", "tvq-registry 2\nK LM\nK CU\nE 2\n"},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"end line missing", withoutEnd},
        {"count wrong", withoutEnd + "E 99\n"},
        {"no final newline", good.substr(0, good.size() - 1)},
        {"bad escape", "tvq-registry 1\nK LM \"%G1\"\nK CU\nE 2\n"},
        {"value before key", "tvq-registry 1\nV \"v\" 4 x01000000\nK LM\nK CU\nE 3\n"},
        {"odd hex", "tvq-registry 1\nK LM\nV \"v\" 4 x010\nK CU\nE 3\n"},
        {"key twice", "tvq-registry 1\nK LM\nK LM \"A\"\nK LM \"a\"\nK CU\nE 4\n"},
        {"key twice in a row", "tvq-registry 1\nK LM\nK LM \"a\"\nK LM \"a\" \"b\"\nK LM \"a\" \"b\"\nK CU\nE 5\n"},
        {"value twice", "tvq-registry 1\nK LM\nV \"Vv\" 4 x\nV \"vV\" 4 x\nK CU\nE 4\n"},
        {"zero bytes", "tvq-registry 1\nK LM" + std::string(2, '\0') + "\nK CU\nE 2\n"},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        writeBytes(m_store, damaged.contents);
        Key key;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, key.out()), ERROR_BADDB);
        EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, "New", key), ERROR_BADDB);
        EXPECT_EQ(setValue(HKEY_CURRENT_USER, "v", REG_DWORD, dword(1)), ERROR_BADDB);
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDeviceKey), ERROR_BADDB);
        EXPECT_EQ(readBytes(m_store), damaged.contents);
    }

    // A directory where the store should be.
    fs::remove(m_store);
    fs::create_directory(m_store);
    Key key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, key.out()), ERROR_BADDB);
    EXPECT_NE(createKey(HKEY_LOCAL_MACHINE, "New", key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, DefaultStoreLocationFollowsTheStateDirectories) {
    const std::optional<std::string> state =
        std::getenv("XDG_STATE_HOME") ? std::optional<std::string>(std::getenv("XDG_STATE_HOME")) : std::nullopt;
    const std::optional<std::string> home =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    const fs::path underHome = m_directory / "home" / ".local" / "state" / "tvq-dtm" / "registry";
    const struct {
        std::optional<std::string> stateHome;  // none: unset
        fs::path expected;
    } cases[] = {
        {(m_directory / "xdg").string(), m_directory / "xdg" / "tvq-dtm" / "registry"},
        {std::nullopt, underHome},
        {"relative/ignored", underHome},
    };
    unsetenv("DTM_REGISTRY_FILE");
    setenv("HOME", (m_directory / "home").c_str(), 1);
    for (const auto& location : cases) {
        SCOPED_TRACE(location.expected.string());
        if (location.stateHome) {
            setenv("XDG_STATE_HOME", location.stateHome->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
        {
            Key key;
            EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, "Located", key), ERROR_SUCCESS);
        }
        struct stat status {};
        ASSERT_EQ(stat(location.expected.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        ASSERT_EQ(stat(location.expected.parent_path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        fs::remove_all(location.expected.parent_path());
    }
    state ? setenv("XDG_STATE_HOME", state->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

}  // namespace
