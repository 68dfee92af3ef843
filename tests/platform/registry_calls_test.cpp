// The registry calls and their handles: keys made, opened and deleted,
// values written, read and listed as Windows answers them, and the error
// codes of bad handles, rights and paths.
#include "registry_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

// The collector of this program's registry failures (exported, see
// tests/CMakeLists.txt): it hands each to the test's hook, when one is set.
namespace registry_tests {
std::atomic<void (*)(LONG code, const char* cause)> g_collectorHook{nullptr};
}  // namespace registry_tests

extern "C" void winshim_registry_failure_v1(LONG code, const char* cause) {
    if (const auto hook = registry_tests::g_collectorHook.load()) hook(code, cause);
}

namespace registry_tests {
namespace {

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

// The program's collector is called once the failing call holds no lock
// of the stand-ins: a collector that reads through the connection of the
// call that failed is answered, for a close whose write fails, for a value
// set at once whose write fails, and for a read through a connection whose
// view of the store (made while a key of it holds a change) cannot be made
// as the store cannot be read.
TEST_F(RegistryTest, ACollectorThatReadsThroughTheFailingConnectionIsAnswered) {
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Opened"), ERROR_SUCCESS);
    static HKEY s_connection = nullptr;
    static int s_answered = 0;
    const int child = inChild(
        [&] {
            Key connection;
            if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, connection.out()) != ERROR_SUCCESS) return 1;
            s_connection = connection.handle;
            // Reads through the connection, not from within its own read.
            g_collectorHook = [](LONG, const char*) {
                static bool s_inside = false;
                if (std::exchange(s_inside, true)) return;
                Key key;
                if (RegOpenKeyExA(s_connection, "Opened", 0, KEY_READ, key.out()) != ERROR_INVALID_HANDLE) ++s_answered;
                s_inside = false;
            };
            Key held;
            if (createKey(connection.handle, "Held", held) != ERROR_SUCCESS) return 2;
            Key other;
            if (createKey(connection.handle, "Other", other) != ERROR_SUCCESS) return 3;
            const fs::path lock = m_store.string() + ".lock";
            std::error_code failed;
            if (fs::remove(lock, failed); !fs::create_directory(lock, failed)) return 4;
            if (setValue(held.handle, "v", REG_DWORD, dword(1)) != ERROR_SUCCESS) return 5;
            if (RegCloseKey(std::exchange(held.handle, nullptr)) == ERROR_SUCCESS || s_answered != 1) return 6;
            Key opened;
            if (RegOpenKeyExA(connection.handle, "Opened", 0, KEY_WRITE, opened.out()) != ERROR_SUCCESS) return 7;
            if (setValue(opened.handle, "v", REG_DWORD, dword(1)) == ERROR_SUCCESS || s_answered != 2) return 8;
            writeBytes(m_store, "not a store\n");
            // The collector's read made the view again: a failed write drops it.
            if (setValue(opened.handle, "v", REG_DWORD, dword(1)) == ERROR_SUCCESS || s_answered != 3) return 9;
            if (queryValue(other.handle, "v").status == ERROR_SUCCESS || s_answered != 4) return 10;
            g_collectorHook = nullptr;
            return 0;
        },
        "a collector reading through the connection of the call that failed");
    EXPECT_EQ(child, 0);
}

}  // namespace
}  // namespace registry_tests
