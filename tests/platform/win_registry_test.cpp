#include "registry_store.h"

#include "posix/file_descriptor.h"
#include "support/registry_store_text.h"
#include "win/registry_hooks.h"
#include "win/registry_store_access.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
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

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    writeBytes(m_store.parent_path() / "registry.tmp.garbage", "not a store");

    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Crash", 0, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.handle, "v").data, std::string("old", 4));
    ASSERT_EQ(setValue(key.handle, "v", REG_SZ, std::string("newer", 6)), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.handle, "v").data, std::string("newer", 6));
    EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
}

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

    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Shared", 0, KEY_READ, key.out()), ERROR_SUCCESS);
    DWORD count = 0;
    char name[32];
    DWORD nameSize = sizeof name;
    while (RegEnumValueA(key.handle, count, name, &nameSize, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        ++count;
        nameSize = sizeof name;
    }
    EXPECT_EQ(count, static_cast<DWORD>(kWriters * kValuesEach));
}

TEST_F(RegistryTest, StoreUnderARegularFileFailsWithCodes) {
    const fs::path file = m_directory / "plain-file";
    writeBytes(file, "x");
    setenv("DTM_REGISTRY_FILE", (file / "registry").c_str(), 1);

    HKEY connection = nullptr;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &connection), ERROR_SUCCESS);
    Key key;
    const LONG created = RegCreateKeyExA(connection, kDeviceKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                         nullptr, key.out(), nullptr);
    EXPECT_NE(created, ERROR_SUCCESS);
    EXPECT_EQ(key.handle, nullptr);
    EXPECT_NE(setValue(connection, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(connection, kParentKey, 0, KEY_WRITE, key.out()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(connection), ERROR_SUCCESS);
    EXPECT_EQ(winshim::registryWriteProblem(),
              (file / "registry.lock").string() + ": no such file (a part of its path is not a directory)");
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
        Key child;
        EXPECT_NE(createKey(key.handle, "Child", child), ERROR_SUCCESS);
        EXPECT_EQ(child.handle, nullptr);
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
// next writes through the keys of the same connection (a registration's
// five values) try the lock without waiting, until one of them gets it: a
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
    ASSERT_EQ(createKey(machine.handle, kDeviceKey, device), ERROR_SUCCESS);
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
        Key key;
        EXPECT_EQ(createKey(HKEY_CURRENT_USER, "New", key), ERROR_DISK_FULL);
        EXPECT_TRUE(readBytes(m_store) == c.store) << "the store changed";
        EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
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
        Key key;
        EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, "Located", key), ERROR_SUCCESS);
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
