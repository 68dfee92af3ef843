// The module as a host sees it: its exported names, the data category table,
// the registry and the item table.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "allocation_probe.h"
#include "engine/attribute_calculation.h"
#include "engine/information/device_information.h"
#include "engine/information/module_path.h"
#include "host/module.h"
#include "support/bounded_waits.h"
#include "support/file_bytes.h"
#include "support/item_lookup.h"
#include "support/registry_store_text.h"
#include "support/test_seed.h"
#include "registry_seams.h"

namespace {

const std::set<std::string> kExports = {"GetAttributeCalculation", "GetAttributeCalcDataCategory", "GetInformation",
                                        "DllRegisterServer", "DllUnregisterServer"};

TEST(DataCategories, OnlyTheGsdVariablesCarryCategoryThree)
{
    const std::uint16_t* table = nullptr;
    int count = 0;
    GetAttributeCalcDataCategory(&table, &count);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(count, 1052);
    for (int id = 0; id < count; ++id) EXPECT_EQ(table[id], id >= 17 && id <= 37 ? 3 : 0) << id;
    EXPECT_STREQ(g_itemRegistry[17].name, "_TVQGSD_SIFlag");
    EXPECT_STREQ(g_itemRegistry[38].name, "_TVQGSD_channel_module_setup");

    // Missing destinations are tolerated.
    GetAttributeCalcDataCategory(nullptr, &count);
    GetAttributeCalcDataCategory(&table, nullptr);
}

TEST(ItemRegistry, FindsItemsByIdAndByName)
{
    EXPECT_EQ(findItem(0), nullptr);
    EXPECT_EQ(findItem(-1), nullptr);
    EXPECT_EQ(findItem(1052), nullptr);
    EXPECT_EQ(findItem(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(findItem(""), nullptr);
    EXPECT_EQ(findItem("phys_tag_des"), nullptr);

    std::map<int, int> perKind;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const ItemRecord* byId = findItem(id);
        ASSERT_NE(byId, nullptr);
        ASSERT_EQ(byId->id, id);
        ASSERT_EQ(findItem(byId->name), byId) << byId->name;
        EXPECT_TRUE(isItemOfKind(id, byId->kind));
        ++perKind[byId->kind];
    }
    EXPECT_EQ(perKind, (std::map<int, int>{{DDKindVariable, 412}, {DDKindCommand, 295}, {DDKindMenu, 233},
                                           {DDKindMethod, 87}, {DDKindRefresh, 8}, {DDKindUnit, 9},
                                           {DDKindCollection, 4}, {DDKindBlock, 3}}));
    EXPECT_EQ(findItem("phys_tag_desc")->id, 76);
    EXPECT_FALSE(isItemOfKind(item_id::phys_tag_desc, DDKindCommand));
    EXPECT_FALSE(isItemOfKind(0, DDKindVariable));
    EXPECT_FALSE(isItemOfKind(1052, DDKindVariable));
}

TEST(ModuleFile, ExportsTheFiveFunctionsByName)
{
    std::unique_ptr<void, int (*)(void*)> module(dlopen(TVQ_MODULE_PATH, RTLD_NOW | RTLD_LOCAL), &dlclose);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const std::string& name : kExports) EXPECT_NE(dlsym(module.get(), name.c_str()), nullptr) << name;

    // The loaded module finds its own path.
    auto getInformation = reinterpret_cast<decltype(&GetInformation)>(dlsym(module.get(), "GetInformation"));
    ASSERT_NE(getInformation, nullptr);
    std::unique_ptr<IDeviceInformation> info(getInformation());
    ASSERT_NE(info, nullptr);
    const std::filesystem::path expected = std::filesystem::path(TVQ_MODULE_PATH).lexically_normal();
    EXPECT_EQ(info->getModulePath().bytes(), expected.string());
    EXPECT_EQ(info->getModuleBasePath().bytes(), (expected.parent_path() / expected.stem()).string());
}

// Loading the module takes no memory of the C++ runtime: its static
// constructors (its globals, its copies of the stand-ins) build nothing
// that may run out where no one can answer it, in a host or in the trial.
TEST(ModuleFile, ItsLoadTakesNoMemory)
{
    ASSERT_EQ(dlopen(TVQ_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is loaded already";
    std::size_t allocations = 0;
    std::unique_ptr<void, int (*)(void*)> module(nullptr, &dlclose);
    {
        allocation_probe::Scope probe;
        module.reset(dlopen(TVQ_MODULE_PATH, RTLD_NOW | RTLD_LOCAL));
        allocations = probe.allocations();
    }
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_EQ(allocations, 0u);
}

TEST(ModuleFile, DefinesNoOtherDynamicSymbol)
{
    const std::string command = std::string("nm -D --defined-only '") + TVQ_MODULE_PATH + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;

    const std::set<std::string> toolchain = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    std::set<std::string> defined;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name)) continue;
        // Data counts too: a table or type information seen by the host is
        // as much an export as a function.
        if (toolchain.count(name) == 0) defined.insert(name);
    }
    EXPECT_EQ(defined, kExports) << output;
}

// The registry lives in a file the test names.
class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("DTM_REGISTRY_FILE");
        if (previous != nullptr) m_previous = previous;
        // In a folder of the test's own: a store is kept only where no
        // other user can write.
        std::string folder = (std::filesystem::temp_directory_path() / "tvq-engine-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        m_folder = folder;
        m_store = m_folder / "registry.store";
        setenv("DTM_REGISTRY_FILE", m_store.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        if (m_previous.empty())
            unsetenv("DTM_REGISTRY_FILE");
        else
            setenv("DTM_REGISTRY_FILE", m_previous.c_str(), 1);
    }

    static std::string keyPath() { return std::string("SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\") + kDeviceName; }

    std::filesystem::path m_folder;
    std::filesystem::path m_store;
    std::string m_previous;
};

struct ValueRead {
    DWORD type = 0;
    std::string data;
};

ValueRead readValue(HKEY key, const char* name)
{
    ValueRead value;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return value;
    value.data.resize(size);
    RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<LPBYTE>(value.data.data()), &size);
    value.data.resize(size);
    return value;
}

// The five values of a registration, in the order they are written.
std::vector<std::pair<std::string, ValueRead>> registeredValues()
{
    const std::string one("\x01\x00\x00\x00", 4);
    return {
        {"DLLPATH", {REG_SZ, modulePath().bytes() + std::string(1, '\0')}},
        {"Description", {REG_SZ, std::string("Pressure\0", 9)}},
        {"TechnicalDescription", {REG_SZ, std::string("1:17;5377,2,1\0", 14)}},
        {"BottomBarStyle", {REG_DWORD, one}},
        {"WriteNotAvailableVariablesToDevice", {REG_DWORD, one}},
    };
}

// The values of a key in their order; nullopt when it does not exist.
std::optional<std::vector<std::pair<std::string, ValueRead>>> valuesOf(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    std::vector<std::pair<std::string, ValueRead>> values;
    for (DWORD index = 0;; ++index) {
        char name[256] = {};
        DWORD nameSize = sizeof name;
        if (RegEnumValueA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        values.emplace_back(name, readValue(key, name));
    }
    RegCloseKey(key);
    return values;
}

bool operator==(const ValueRead& a, const ValueRead& b) { return a.type == b.type && a.data == b.data; }

TEST_F(Registration, WritesTheFiveValuesAndRemovesTheKeyAgain)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllRegisterServer(), S_OK);  // again: the key is opened and overwritten

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    const std::vector<std::pair<std::string, ValueRead>> expected = registeredValues();
    for (DWORD index = 0; index < expected.size(); ++index) {
        const auto& [nameText, value] = expected[index];
        const char* name = nameText.c_str();
        char enumerated[256] = {};
        DWORD enumeratedSize = sizeof enumerated;
        ASSERT_EQ(RegEnumValueA(key, index, enumerated, &enumeratedSize, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_STREQ(enumerated, name);
        const ValueRead read = readValue(key, name);
        EXPECT_EQ(read.type, value.type) << name;
        EXPECT_EQ(read.data, value.data) << name;
    }
    char extra[256] = {};
    DWORD extraSize = sizeof extra;
    EXPECT_EQ(RegEnumValueA(key, 5, extra, &extraSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);

    EXPECT_EQ(DllUnregisterServer(), S_OK);
    key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tessvar\\PB\\DTMs\\E15", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // Nothing left to remove is no failure.
    EXPECT_EQ(DllUnregisterServer(), S_OK);
}

// A registration asks for memory by what it reads and writes: on a store of
// a few hundred bytes, no allocation near the store's bound (16 MiB), so
// that register runs under a limit of address space at which the module
// loads at all.
TEST_F(Registration, AsksForMemoryByTheStoresSize)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    allocation_probe::Scope probe;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    std::cout << "largest allocation: " << probe.largest() << " bytes" << std::endl;
    EXPECT_LT(probe.largest(), std::size_t{64} << 10);
}

TEST_F(Registration, UnregisteringWhatWasNeverWrittenSucceeds)
{
    EXPECT_EQ(DllUnregisterServer(), S_OK);
}

TEST_F(Registration, AStoreThatCannotBeWrittenIsReportedAsFailure)
{
    setenv("DTM_REGISTRY_FILE", "/etc/passwd/registry.store", 1);
    EXPECT_NE(DllRegisterServer(), S_OK);
}

TEST_F(Registration, AFailedValueWriteIsReportedAsFailure)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // The key still opens, but no writer can take the store's lock.
    std::filesystem::remove(m_store.string() + ".lock");
    std::filesystem::create_directory(m_store.string() + ".lock");
    EXPECT_NE(DllRegisterServer(), S_OK);
    EXPECT_EQ(valuesOf(keyPath()), registeredValues());
}

// Fails the writes of the store that fails names (counted from 1, from when
// it is set): the new store's file is gone before it could replace the
// store. It counts the writes too.
class FailedStoreWrite {
public:
    explicit FailedStoreWrite(std::function<bool(int write)> fails = nullptr)
    {
        s_fails = std::move(fails);
        s_seen = 0;
        winshim::setRegistryWriteHook(&hook);
    }
    ~FailedStoreWrite()
    {
        winshim::setRegistryWriteHook(nullptr);
        s_fails = nullptr;
    }
    FailedStoreWrite(const FailedStoreWrite&) = delete;
    FailedStoreWrite& operator=(const FailedStoreWrite&) = delete;
    static int writes() { return s_seen; }

private:
    static void hook(const char* temporaryPath)
    {
        ++s_seen;
        if (s_fails && s_fails(s_seen)) std::filesystem::remove(temporaryPath);
    }
    static inline std::function<bool(int)> s_fails;
    static inline int s_seen = 0;
};

std::string readStore(const std::filesystem::path& store) { return test_support::fileBytes(store); }

void writeStore(const std::filesystem::path& store, const std::string& text)
{
    std::ofstream(store, std::ios::binary | std::ios::trunc) << text;
}

// While it lives, the module's instance handle names no loaded object (an
// address inside the program past its start), so that the module's file
// name cannot be had, for another cause than memory.
class InstanceOfNoObject {
public:
    InstanceOfNoObject() : m_previous(AfxGetInstanceHandle())
    {
        CWinApp nowhere;
        nowhere.m_hInstance = static_cast<char*>(m_previous) + 1;
        const AfxModuleStartup startup(nowhere, nullptr);
    }
    ~InstanceOfNoObject()
    {
        CWinApp module;
        module.m_hInstance = m_previous;
        const AfxModuleStartup startup(module, nullptr);
    }
    InstanceOfNoObject(const InstanceOfNoObject&) = delete;
    InstanceOfNoObject& operator=(const InstanceOfNoObject&) = delete;

private:
    HINSTANCE m_previous;
};

// A registration whose module path cannot be had, for another cause than
// memory, fails and writes nothing: no empty DLLPATH.
TEST_F(Registration, AModulePathThatCannotBeHadIsAFailedRegistration)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    const std::string before = readStore(m_store);
    {
        const InstanceOfNoObject nowhere;
        char name[MAX_PATH];
        ASSERT_EQ(GetModuleFileNameA(AfxGetInstanceHandle(), name, MAX_PATH), 0u);
        EXPECT_EQ(DllRegisterServer(), SELFREG_E_CLASS);
    }
    EXPECT_TRUE(readStore(m_store) == before) << "the store changed";
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(valuesOf(keyPath()), registeredValues());
}

// A registration is one write of the store, its key and its five values
// together, in a key that was there (with stale values and one of its own)
// or not. When that write fails, the registration fails and the store is
// byte for byte as it was; a process killed before the rename leaves it so
// too, and one that renames leaves the new registration whole.
TEST_F(Registration, ARegistrationIsOneWriteAndAFailedOneLeavesTheStoreAsItWas)
{
    const auto set = [](const std::string& name, DWORD type, const std::string& data) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    };
    const struct {
        const char* what;
        std::function<void()> arrange;
    } starts[] = {
        {"no key", [] { ASSERT_EQ(DllUnregisterServer(), S_OK); }},
        {"a key with stale values and one of its own",
         [&] {
             set("dllpath", REG_SZ, std::string("/old/module.so", 15));
             set("BottomBarStyle", REG_BINARY, "2");
             set("Own", REG_DWORD, std::string("\x07\x00\x00\x00", 4));
         }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        ASSERT_EQ(DllRegisterServer(), S_OK);
        ASSERT_EQ(DllUnregisterServer(), S_OK);
        start.arrange();
        const std::string before = readStore(m_store);
        {
            const FailedStoreWrite counting;
            ASSERT_EQ(DllRegisterServer(), S_OK);
            EXPECT_EQ(FailedStoreWrite::writes(), 1);
        }
        const auto registered = valuesOf(keyPath());
        const std::string after = readStore(m_store);
        writeStore(m_store, before);
        {
            const FailedStoreWrite failure([](int) { return true; });
            EXPECT_EQ(DllRegisterServer(), SELFREG_E_CLASS);
        }
        EXPECT_TRUE(readStore(m_store) == before) << "the store changed";

        for (const bool renamed : {false, true}) {
            SCOPED_TRACE(renamed ? "killed after the rename" : "killed before the rename");
            writeStore(m_store, before);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (!renamed) winshim::setRegistryWriteHook([](const char*) { ::_exit(0); });
                DllRegisterServer();
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(readStore(m_store) == (renamed ? after : before));
        }
        EXPECT_EQ(valuesOf(keyPath()), registered);
    }
}

// A registration that runs out of memory at any of its allocations, in the
// module or in its registry, fails whole: the store stays byte for byte as
// it was, one that the registry wrote with the keys above the registration
// key (as an unregistration leaves them) or one without them, which the
// registration's key would make, whatever was written to the key before
// the failure, and taken back. The module answers E_OUTOFMEMORY where its
// own code ran out (its first allocations are its own), SELFREG_E_CLASS
// where its registry failed.
TEST_F(Registration, ARegistrationOutOfMemoryAnywhereLeavesTheStoreAsItWas)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    for (const std::string& before : {readStore(m_store), test_support::storeText({"K LM", "K CU"})}) {
        writeStore(m_store, before);
        std::size_t allocations = 0;
        {
            allocation_probe::Scope probe;
            ASSERT_EQ(DllRegisterServer(), S_OK);
            allocations = probe.allocations();
        }
        const std::string after = readStore(m_store);
        std::map<HRESULT, int> answers;
        for (std::size_t failing = 1; failing <= allocations; ++failing) {
            writeStore(m_store, before);
            HRESULT result = S_OK;
            {
                allocation_probe::Scope probe;
                probe.failAllocation(failing);
                result = DllRegisterServer();
            }
            ++answers[result];
            if (failing == 1) {
                EXPECT_EQ(result, E_OUTOFMEMORY) << "the module's own first allocation";
            }
            EXPECT_TRUE(result == S_OK || result == E_OUTOFMEMORY || result == SELFREG_E_CLASS) << result;
            EXPECT_TRUE(readStore(m_store) == (result == S_OK ? after : before))
                << "allocation " << failing << " of " << allocations << " failed: the store changed";
        }
        EXPECT_GT(answers[SELFREG_E_CLASS], 0) << "no allocation of the registry failed";
    }
}

// A registration that fails while another waits for the writers' lock to
// make its own: the first is held in its write until the second waits (on a
// clock that stands still, so it never gives up), then its write fails. The
// second's registration is then written whole, and the first took nothing
// of it back: the store holds it alone.
TEST_F(Registration, ARegistrationThatFailsBesideAnotherTakesNothingOfIt)
{
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    const std::string before = readStore(m_store);
    // held: the failing registration holds the lock; waiting: the other
    // waits for it. Each end is closed where it is not used, so that a
    // reader learns of a writer that ended early.
    static int s_held[2];
    static int s_waiting[2];
    ASSERT_EQ(pipe2(s_held, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(s_waiting, O_CLOEXEC), 0);
    const pid_t failing = fork();
    ASSERT_GE(failing, 0);
    if (failing == 0) {
        ::close(s_held[0]);
        ::close(s_waiting[1]);
        winshim::setRegistryWriteHook([](const char* temporary) {
            char byte = 0;
            if (::write(s_held[1], "h", 1) != 1 || ::read(s_waiting[0], &byte, 1) != 1) ::_exit(3);
            std::filesystem::remove(temporary);
        });
        ::_exit(DllRegisterServer() == SELFREG_E_CLASS ? 0 : 1);
    }
    ::close(s_held[1]);
    ::close(s_waiting[0]);
    const bool holds = test_support::readByte(s_held[0], "the first registration to hold the writers' lock");
    pid_t other = -1;
    if (holds) {
        other = fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            static const winshim::RegistryClock standingStill{
                [] { return std::chrono::steady_clock::time_point{}; },
                [](std::chrono::milliseconds duration) {
                    static bool told = false;
                    if (!std::exchange(told, true) && ::write(s_waiting[1], "w", 1) != 1) ::_exit(3);
                    std::this_thread::sleep_for(duration);
                }};
            winshim::setRegistryClock(&standingStill);
            ::_exit(DllRegisterServer() == S_OK ? 0 : 1);
        }
    }
    ::close(s_held[0]);
    ::close(s_waiting[1]);
    EXPECT_EQ(test_support::exitCodeOf(failing, "the registration that fails"), 0)
        << "the first registration fails";
    ASSERT_TRUE(holds);
    EXPECT_EQ(test_support::exitCodeOf(other, "the registration beside it"), 0)
        << "the second registration succeeds";
    EXPECT_EQ(valuesOf(keyPath()), registeredValues());
    EXPECT_NE(readStore(m_store), before);
}

// The clock of the wait for the registry's writers' lock while it lives:
// each pause moves its time on instead of sleeping, and is added up.
class PausedLockWait {
public:
    PausedLockWait()
    {
        s_paused = std::chrono::milliseconds(0);
        winshim::setRegistryClock(&kClock);
    }
    ~PausedLockWait() { winshim::setRegistryClock(nullptr); }
    PausedLockWait(const PausedLockWait&) = delete;
    PausedLockWait& operator=(const PausedLockWait&) = delete;
    static std::chrono::milliseconds paused() { return s_paused; }

    // What another process does while the wait pauses, once.
    static void onFirstPause(std::function<void()> action) { s_onFirstPause = std::move(action); }

private:
    static std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::time_point(s_paused); }
    static void pause(std::chrono::milliseconds duration)
    {
        s_paused += duration;
        if (const std::function<void()> action = std::exchange(s_onFirstPause, nullptr)) action();
    }
    static constexpr winshim::RegistryClock kClock{&now, &pause};
    static inline std::chrono::milliseconds s_paused{0};
    static inline std::function<void()> s_onFirstPause;
};

// Another process holds the store's writers' lock throughout: a registration
// waits for it 10 s in all, not 10 s for each of its five values, and
// changes nothing.
TEST_F(Registration, AHeldLockIsWaitedForOnceInAll)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);  // the key exists: only its values are written again
    const int lock = ::open((m_store.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    {
        const PausedLockWait wait;
        EXPECT_NE(DllRegisterServer(), S_OK);
        EXPECT_EQ(PausedLockWait::paused(), std::chrono::seconds(10));
    }
    ::close(lock);
    EXPECT_EQ(valuesOf(keyPath()), registeredValues());
}

// Another process deletes the key while a registration waits for the
// writers' lock: the registration reads the store once it holds the lock,
// and makes the key again, whole.
TEST_F(Registration, AKeyDeletedWhileTheRegistrationWaitsIsMadeAgain)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const int lock = ::open((m_store.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const std::string emptied = "tvq-registry 1\nK LM\nK CU\nE 2\n";
    {
        const PausedLockWait wait;
        PausedLockWait::onFirstPause([&] {
            writeStore(m_store, emptied);
            ::close(lock);
        });
        EXPECT_EQ(DllRegisterServer(), S_OK);
    }
    EXPECT_EQ(valuesOf(keyPath()), registeredValues());
}

TEST_F(Registration, RegisteringAgainRepairsAPartialKey)
{
    const auto expected = registeredValues();
    // A key left with fewer than its five values, some of them stale.
    for (std::size_t written = 0; written < expected.size(); ++written) {
        SCOPED_TRACE(std::to_string(written) + " values written");
        ASSERT_EQ(DllUnregisterServer(), S_OK);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (std::size_t i = 0; i < written; ++i) {
            const std::string stale = i % 2 ? expected[i].second.data : std::string("stale", 5);
            ASSERT_EQ(RegSetValueExA(key, expected[i].first.c_str(), 0, expected[i].second.type,
                                     reinterpret_cast<const BYTE*>(stale.data()), static_cast<DWORD>(stale.size())),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);

        EXPECT_EQ(DllRegisterServer(), S_OK);
        EXPECT_EQ(valuesOf(keyPath()), expected);
    }
}

// A process killed at any moment of a registration leaves the store readable,
// with the key absent or whole, as a registration is one change; registering
// again makes it whole. The seed replays the delays before the kills; where
// each kill lands still depends on the scheduler.
TEST_F(Registration, AKilledRegistrationNeverDamagesTheStore)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const auto expected = registeredValues();
    const std::string parent = keyPath().substr(0, keyPath().rfind('\\'));
    std::mt19937_64 random(test_support::testSeed("DTM_REGISTRY_KILL_SEED"));
    constexpr int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                DllUnregisterServer();
                DllRegisterServer();
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(1000, 150000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_TRUE(valuesOf(parent).has_value()) << "the store cannot be read";
        if (const auto values = valuesOf(keyPath())) {
            EXPECT_EQ(*values, expected) << "a part of the key was left";
        }
        ASSERT_EQ(DllRegisterServer(), S_OK);
        ASSERT_EQ(valuesOf(keyPath()), expected);
    }
}

}  // namespace
