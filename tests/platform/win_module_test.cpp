#include "fixtures/winshim_copy.h"
#include "host/module.h"
#include "support/temp_dir.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string programFile() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

void* baseOf(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

TEST(GetModuleFileName, NamesTheProgramAndLoadedLibraries) {
    const std::string program = programFile();
    ASSERT_FALSE(program.empty());
    char name[MAX_PATH];

    EXPECT_EQ(GetModuleFileNameA(nullptr, name, MAX_PATH), program.size());
    EXPECT_EQ(name, program);

    static const int anchor = 0;
    EXPECT_EQ(GetModuleFileNameA(baseOf(&anchor), name, MAX_PATH), program.size());
    EXPECT_EQ(name, program);

    Dl_info libc{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::fopen), &libc), 0);
    const DWORD length = GetModuleFileNameA(libc.dli_fbase, name, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(name[0], '/');
    EXPECT_TRUE(sameFile(name, libc.dli_fname)) << name;

    // Not a loaded object's base address.
    name[0] = 'x';
    EXPECT_EQ(GetModuleFileNameA(static_cast<char*>(libc.dli_fbase) + 1, name, MAX_PATH), 0u);
    EXPECT_EQ(name[0], '\0');
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, MAX_PATH), 0u);
}

TEST(GetModuleFileName, CutsALongNameLikeWindows) {
    const std::string program = programFile();
    const DWORD full = static_cast<DWORD>(program.size());
    const struct {
        DWORD size;
        DWORD answer;
        std::string text;
    } cases[] = {
        {1, 1, ""},
        {2, 2, program.substr(0, 1)},
        {full, full, program.substr(0, full - 1)},
        {full + 1, full, program},
    };
    for (const auto& cut : cases) {
        std::string buffer(cut.size + 4, '#');
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), cut.size), cut.answer) << cut.size;
        EXPECT_EQ(buffer.c_str(), cut.text) << cut.size;
        EXPECT_EQ(buffer.substr(cut.size), "####") << "nothing written past the buffer";
    }
    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
}

// Each thread reads its own last code, never another's, nor none: threads
// that fail at once, more of them than a table of codes picked by thread
// would have slots, set codes in rounds (half of them by a failed call in
// one round), all before any reads.
TEST(GetLastError, ThreadsThatFailAtOnceEachReadTheirOwn) {
    constexpr int kThreads = 1100;
    constexpr int kRounds = 4;
    constexpr int kFailedCallRound = 2;
    std::barrier<> together(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread, &together, &wrong] {
            for (int round = 0; round < kRounds; ++round) {
                auto code = static_cast<DWORD>(1 + round * kThreads + thread);
                together.arrive_and_wait();
                if (round == kFailedCallRound && thread % 2 == 0) {
                    code = ERROR_INVALID_PARAMETER;
                    if (GetModuleFileNameA(nullptr, nullptr, MAX_PATH) != 0) ++wrong;
                } else {
                    SetLastError(code);
                }
                together.arrive_and_wait();
                if (GetLastError() != code) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0) << "reads of another code or none, of " << kThreads * kRounds;
}

// A thread started on a dead thread's ID (the threads library hands a
// joined thread's stack, and so its ID, to the next) has no code yet.
TEST(GetLastError, ANewThreadOnADeadThreadsIdReadsNone) {
    int reused = 0;
    for (int attempt = 0; attempt < 200 && reused < 20; ++attempt) {
        pthread_t dead{};
        std::thread([&dead, attempt] {
            SetLastError(static_cast<DWORD>(1000 + attempt));
            dead = pthread_self();
        }).join();
        bool same = false;
        DWORD read = 0;
        std::thread([&] {
            same = pthread_equal(pthread_self(), dead) != 0;
            read = GetLastError();
        }).join();
        if (!same) continue;
        ++reused;
        EXPECT_EQ(read, ERROR_SUCCESS) << "attempt " << attempt;
    }
    ASSERT_GT(reused, 0) << "no thread started on a dead thread's ID";
}

// The lowest key of the threads library free now.
pthread_key_t lowestFreeKey() {
    pthread_key_t key{};
    EXPECT_EQ(pthread_key_create(&key, nullptr), 0);
    pthread_key_delete(key);
    return key;
}

// The module carries its own copy of these calls, whose key for the last
// errors goes with it: loaded, made to fail a call (a search for its own
// file, removed once loaded) and unloaded, again and again, it leaves no
// key behind.
TEST(GetLastError, AnUnloadedModuleLeavesNoKeyBehind) {
    SetLastError(ERROR_FILE_NOT_FOUND);  // this program's own key made
    SetLastError(ERROR_SUCCESS);
    const pthread_key_t lowest = lowestFreeKey();
    char folder[] = "/tmp/win-module-key-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path copy = fs::path(folder) / "module.so";
    for (int load = 0; load < 3; ++load) {
        fs::copy_file(TVQ_MODULE_PATH, copy);
        void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        fs::remove(copy);
        const auto getInformation = reinterpret_cast<decltype(&GetInformation)>(dlsym(module, "GetInformation"));
        ASSERT_NE(getInformation, nullptr);
        {
            const std::unique_ptr<IDeviceInformation> information(getInformation());
            ASSERT_NE(information, nullptr);
            EXPECT_EQ(information->getModulePath().bytes(), copy.string());
        }
        EXPECT_EQ(dlclose(module), 0);
        EXPECT_EQ(dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
    }
    fs::remove(folder);
    EXPECT_EQ(lowestFreeKey(), lowest);
}

// In a fresh copy of the stand-ins (fixtures/winshim_copy.h), whose key
// for the last errors is made as it is loaded (a key of the threads
// library taken before any call), threads that fail first at once (half
// of them by a failed call, half setting a code of their own; as many as
// this process may run at once, let go together from a spin) each read
// their own code, and none once they have set 0; loaded afresh again and
// again, as each load's threads meet the key first.
TEST(GetLastError, ThreadsThatFailFirstInAFreshCopyEachReadTheirOwnAndNoneOnceCleared) {
    constexpr int kLoads = 20;
    cpu_set_t processors;
    ASSERT_EQ(sched_getaffinity(0, sizeof processors, &processors), 0);
    const int threadCount = std::max(2, CPU_COUNT(&processors));
    const test_support::TempDir folder;
    int wrong = 0;
    int notCleared = 0;
    for (int load = 0; load < kLoads; ++load) {
        const pthread_key_t lowest = lowestFreeKey();
        const LoadedWinshimCopy copy(folder.path());
        ASSERT_TRUE(copy) << copy.error();
        ASSERT_NE(lowestFreeKey(), lowest) << "no key taken as the copy was loaded";
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::barrier<> together(threadCount);
        std::atomic<int> wrongHere{0};
        std::atomic<int> notClearedHere{0};
        std::vector<std::thread> threads;
        for (int thread = 0; thread < threadCount; ++thread) {
            threads.emplace_back([&, thread] {
                auto code = static_cast<DWORD>(1000 + thread);
                if (++ready == threadCount) go = true;
                while (!go.load()) {
                }
                if (thread % 2 == 0) {
                    code = ERROR_INVALID_PARAMETER;
                    if (copy->getModuleFileName(nullptr, nullptr, MAX_PATH) != 0) ++wrongHere;
                } else {
                    copy->setLastError(code);
                }
                together.arrive_and_wait();
                if (copy->getLastError() != code) ++wrongHere;
                copy->setLastError(ERROR_SUCCESS);
                if (copy->getLastError() != ERROR_SUCCESS) ++notClearedHere;
            });
        }
        for (std::thread& thread : threads) thread.join();
        wrong += wrongHere;
        notCleared += notClearedHere;
    }
    EXPECT_EQ(wrong, 0) << "reads of another code or none, of " << kLoads * threadCount;
    EXPECT_EQ(notCleared, 0) << "reads of a code after 0 was set, of " << kLoads * threadCount;
}

class FindFirstFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/win-find-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_directory = pattern;
        // The file system's names are UTF-8: "\xC3\xA9\xE2\x82\xAC" is e-acute and the euro sign.
        for (const char* file : {"Module File.so", "ab", "AB", "x?y", "\xC3\xA9\xE2\x82\xAC.txt"})
            std::ofstream(m_directory / file) << "x";
        fs::create_directory(m_directory / "Data.old");
        std::ofstream(m_directory / "Data.old" / "Inner.txt") << "x";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_directory, ignored);
    }
    fs::path m_directory;
};

TEST_F(FindFirstFile, AnswersTheNameTheDirectoryHolds) {
    const struct {
        const char* asked;
        const char* found;  // null: nothing found
        DWORD attributes;
    } cases[] = {
        {"Module File.so", "Module File.so", FILE_ATTRIBUTE_NORMAL},
        {"module file.SO", "Module File.so", FILE_ATTRIBUTE_NORMAL},
        {"Data.old", "Data.old", FILE_ATTRIBUTE_DIRECTORY},
        {"DATA.OLD", "Data.old", FILE_ATTRIBUTE_DIRECTORY},
        {"ab", "ab", FILE_ATTRIBUTE_NORMAL},
        {"AB", "AB", FILE_ATTRIBUTE_NORMAL},
        {"Ab", nullptr, 0},  // two entries match without regard to case
        {"x?y", "x?y", FILE_ATTRIBUTE_NORMAL},
        {"X?Y", "x?y", FILE_ATTRIBUTE_NORMAL},
        {"x*", nullptr, 0},  // no wildcards
        {"*.so", nullptr, 0},
        {"missing", nullptr, 0},
        {"Data.old/", nullptr, 0},
        {"nowhere/Module File.so", nullptr, 0},
        // Directories that are not there as written are matched the same way.
        {"DATA.OLD/inner.TXT", "Inner.txt", FILE_ATTRIBUTE_NORMAL},
        {"data.old/../MODULE FILE.so", "Module File.so", FILE_ATTRIBUTE_NORMAL},
        {"Ab/Inner.txt", nullptr, 0},
        // Names cross in the code page: asked and answered in Windows-1252.
        {"\xE9\x80.TXT", "\xE9\x80.txt", FILE_ATTRIBUTE_NORMAL},
        {"\xC3\xA9\xE2\x82\xAC.txt", nullptr, 0},
    };
    for (const auto& search : cases) {
        const std::string path = (m_directory / search.asked).string();
        WIN32_FIND_DATAA data{};
        const HANDLE found = FindFirstFileA(path.c_str(), &data);
        if (!search.found) {
            EXPECT_EQ(found, INVALID_HANDLE_VALUE) << search.asked;
            continue;
        }
        ASSERT_NE(found, INVALID_HANDLE_VALUE) << search.asked;
        EXPECT_STREQ(data.cFileName, search.found);
        EXPECT_EQ(data.dwFileAttributes, search.attributes) << search.asked;
        EXPECT_EQ(FindClose(found), TRUE);
        EXPECT_EQ(FindClose(found), FALSE) << "closed twice";
    }
    EXPECT_EQ(FindClose(INVALID_HANDLE_VALUE), FALSE);
}

// Counts what the start-up does with the application object.
class CountingApp : public CWinApp {
public:
    BOOL InitInstance() override {
        ++inits;
        instanceAtInit = m_hInstance;
        if (throwOnInit) throw std::runtime_error("refused");
        return CWinApp::InitInstance();
    }
    int ExitInstance() override {
        ++exits;
        return CWinApp::ExitInstance();
    }
    int inits = 0;
    int exits = 0;
    bool throwOnInit = false;
    HINSTANCE instanceAtInit = nullptr;
};

CountingApp g_app;

TEST(Application, StartupRunsInitInstanceOnceWithTheInstanceHandle) {
    {
        const AfxModuleStartup startup(g_app, &g_app);
        EXPECT_EQ(g_app.inits, 1);
        EXPECT_EQ(g_app.exits, 0);
        EXPECT_EQ(g_app.instanceAtInit, baseOf(&g_app));
        EXPECT_EQ(g_app.m_hInstance, baseOf(&g_app));
        EXPECT_EQ(AfxGetInstanceHandle(), g_app.m_hInstance);
        char name[MAX_PATH];
        ASSERT_GT(GetModuleFileNameA(AfxGetInstanceHandle(), name, MAX_PATH), 0u);
        EXPECT_EQ(name, programFile());
    }
    EXPECT_EQ(g_app.inits, 1);
    EXPECT_EQ(g_app.exits, 1);

    // A throwing InitInstance does not leave the start-up.
    CountingApp throwing;
    throwing.throwOnInit = true;
    EXPECT_NO_THROW({ const AfxModuleStartup startup(throwing, &g_app); });
    EXPECT_EQ(throwing.inits, 1);
    EXPECT_EQ(throwing.exits, 1);
}

TEST(Application, BaseClassDefaults) {
    CWinApp plain;
    EXPECT_EQ(plain.m_pszAppName, nullptr);
    EXPECT_EQ(plain.m_hInstance, nullptr);
    EXPECT_EQ(plain.InitInstance(), TRUE);
    EXPECT_EQ(plain.ExitInstance(), 0);
    const CWinApp named("Named");
    EXPECT_STREQ(named.m_pszAppName, "Named");
}

}  // namespace
