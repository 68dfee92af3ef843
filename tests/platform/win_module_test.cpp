#include "win/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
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

// A failed call's code is its thread's: threads that fail and set codes at
// once each read their own.
TEST(GetLastError, EachThreadReadsItsOwn) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread, &wrong] {
            for (int round = 0; round < kRounds; ++round) {
                const auto code = static_cast<DWORD>(1000 + thread * kRounds + round);
                SetLastError(code);
                if (round % 2 == 0) {
                    // A failed call's own code.
                    if (GetModuleFileNameA(nullptr, nullptr, MAX_PATH) != 0 ||
                        GetLastError() != ERROR_INVALID_PARAMETER) {
                        ++wrong;
                    }
                } else if (GetLastError() != code) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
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
