// The registry store as the program meets it: too large, too deep or with
// too many keys, one that a write would make unreadable, locked by another
// process, or under an unusable home (without memory: out_of_memory_test.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "posix/file_descriptor.h"
#include "program.h"
#include "support/registry_store_text.h"

using app_test::ProgramRun;
using app_test::ScopedVariable;
using test_support::keyLine;
using test_support::storeText;
using namespace std::chrono_literals;

namespace {

using RegistryStoreTest = app_test::ProgramTest;

std::string readFailure(const std::string& store, const std::string& cause)
{
    return "dtmframe: the registry store cannot be read: " + store + ": " + cause + " (DTM_REGISTRY_FILE=" + store +
           ")\n";
}

std::string writeFailure(const std::string& call, const std::string& store, const std::string& cause)
{
    return "dtmframe: " + call + " failed (0x80040201): the registry store cannot be written: " + cause +
           " (DTM_REGISTRY_FILE=" + store + ")\n";
}

// The records of a store file as the writer wrote them.
std::vector<std::string> recordsOf(const std::string& text)
{
    std::vector<std::string> records;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line))
        if (!line.starts_with("E ")) records.push_back(line);
    return records;
}

}  // namespace

// A store past its bound is refused before it is read, one of blank lines
// under it, and one with a key deeper than a store may be, in memory of no
// more than its size; one whose key lines name more keys than a store may
// make, on their paths (8,000 chains 512 deep, 4 million keys), after as
// many keys as a store may hold, in a few hundred MB: each in one line, by
// both commands.
TEST_F(RegistryStoreTest, AStoreIsReadWithinItsBound)
{
    const std::string store = registryFile().string();
    const app_test::CountedMemory counted;
    std::ofstream(registryFile()) << "";
    const ProgramRun small = run({"register"});
    ASSERT_EQ(small.err, readFailure(store, "an empty file, not a registry store"));

    std::vector<std::string> chains{"K LM"};
    for (int chain = 0; chain < 8000; ++chain)
        chains.push_back("K LM \"c" + std::to_string(chain) + '"' + keyLine(511, "a").substr(4));
    chains.push_back("K CU");
    // The store is read a few times, each into memory of its size (64 MiB),
    // or, past the keys, into that of as many keys as a store may hold.
    const long ofItsSize = 4 * (16 << 10);
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string cause;
        long touchedKb;
    } cases[] = {
        {"a sparse file of 1 GiB", [&] { std::filesystem::resize_file(registryFile(), std::uintmax_t{1} << 30); },
         "larger than a registry store may be (16 MiB)", ofItsSize},
        {"one byte past the bound", [&] { std::filesystem::resize_file(registryFile(), (16u << 20) + 1); },
         "larger than a registry store may be (16 MiB)", ofItsSize},
        {"8 MB of blank lines", [&] { std::ofstream(registryFile()) << std::string(8'000'000, '\n'); },
         "not a registry store, or damaged", ofItsSize},
        {"blank lines up to the bound", [&] { std::ofstream(registryFile()) << std::string(16u << 20, '\n'); },
         "not a registry store, or damaged", ofItsSize},
        {"a key 1,000,000 levels deep (4 MB)",
         [&] { std::ofstream(registryFile()) << storeText({"K LM", keyLine(1'000'000, "a"), "K CU"}); },
         "deeper than a registry store may be (512 levels of keys)", ofItsSize},
        {"8,000 chains 512 deep (16.4 MB)", [&] { std::ofstream(registryFile()) << storeText(chains); },
         "more keys and values than a registry store may hold (2000000)", 768 << 10},
    };
    for (const auto& c : cases) {
        c.arrange();
        for (const char* command : {"register", "unregister"}) {
            const ProgramRun result = run({command});
            EXPECT_EQ(result.exitCode, 1) << c.what << ", " << command;
            EXPECT_EQ(result.err, readFailure(store, c.cause)) << c.what << ", " << command;
            EXPECT_LT(result.touchedKb - small.touchedKb, c.touchedKb) << c.what << ", " << command;
        }
    }
}

// A write that would leave a store the reader refuses is refused in one line
// that names the rule, and the store stays byte for byte as it was: a store
// at its bound that a registration would make larger (a write that changes
// nothing still fits, so only the failed write itself can name the cause),
// one with room for the key and four of its values but not the fifth (the
// registration takes back the key it made), and keys written compactly,
// that the writer writes each with its whole path, for either command. Each
// in memory of a few times the bound for each reading of the store.
TEST_F(RegistryStoreTest, AWriteThatWouldMakeTheStoreUnreadableIsRefused)
{
    const std::string store = registryFile().string();
    const std::string tooLarge = store + ": the write would make it larger than a registry store may be (16 MiB)";
    const std::string head = "tvq-registry 1\nK LM\nV \"ab\" 3 x";
    const std::string tail = "\nK CU\nE 3\n";
    const std::size_t digits = (16u << 20) - head.size() - tail.size();
    ASSERT_EQ(digits % 2, 0u) << "hex digits come in pairs";

    const app_test::CountedMemory counted;
    const ProgramRun small = run({"register"});
    ASSERT_EQ(small.exitCode, 0);
    // Chains of keys of the longest names, each written in one line (4 MB):
    // with their whole paths, as the writer writes every key, 1 GB.
    std::vector<std::string> chains{"K LM"};
    for (int chain = 0; chain < 32; ++chain) {
        const std::string name = std::string(253, 'n') + static_cast<char>('0' + chain / 10) + static_cast<char>('0' + chain % 10);
        chains.push_back(keyLine(512, name));
    }
    chains.push_back("K CU");
    std::vector<std::string> registered = recordsOf(app_test::readFile(registryFile()));
    // The registration's records without its key and its five values (as
    // an unregistration leaves them), and a value of the root large enough
    // that the registration's fifth value takes the store past its bound.
    std::vector<std::string> beside(registered.begin(), registered.end() - 7);
    beside.push_back(registered.back());
    beside.insert(beside.begin() + 1, "V \"ab\" 3 x");
    std::vector<std::string> whole = registered;
    whole.insert(whole.begin() + 1, beside[1]);
    const std::size_t fifth = registered.end()[-2].size() + 1;
    std::size_t fill = (16u << 20) + 1 - storeText(whole).size();
    fill += fill % 2;
    ASSERT_LE(storeText(whole).size() + fill - fifth, 16u << 20);
    beside[1] += std::string(fill, '0');
    registered.insert(registered.end(), chains.begin() + 1, chains.end() - 1);
    const struct {
        const char* what;
        std::string text;
        const char* command;
        const char* call;
        int readings;  // of the store, each into memory of its size at most
    } cases[] = {
        {"a store at its bound", head + std::string(digits, '0') + tail, "register", "DllRegisterServer", 10},
        {"a store with room for the key and four of its values", storeText(beside), "register", "DllRegisterServer", 40},
        {"32 chains of 512 keys, each in one line", storeText(chains), "register", "DllRegisterServer", 10},
        {"the registration and the chains", storeText(registered), "unregister", "DllUnregisterServer", 10},
    };
    for (const auto& c : cases) {
        std::ofstream(registryFile(), std::ios::binary | std::ios::trunc) << c.text;
        const ProgramRun result = run({c.command});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, writeFailure(c.call, store, tooLarge)) << c.what;
        EXPECT_TRUE(app_test::readFile(registryFile()) == c.text) << c.what << ": the store changed";
        // The store is read three or four times (by the program, by the
        // module to open the key, and under the lock), the new one made once
        // and no further than the bound; with their whole paths, the keys
        // of the chains would take 1 GB. With room for four values, each of
        // the five writes and the take-back reads it, makes it and reads it
        // back.
        EXPECT_LT(result.touchedKb - small.touchedKb, c.readings * (16 << 10)) << c.what;
    }
}

// Another process holding the writers' lock throughout ends a register after
// its wait, in one line that says so, the store as it was (none). (A key
// that another process deletes while a registration waits for the lock is
// tested with the module's code, on a clock that waits as long as it takes:
// the module that the program loads waits 10 s at most.)
TEST_F(RegistryStoreTest, AHeldLockEndsTheWait)
{
    const std::string store = registryFile().string();
    const std::filesystem::path lockFile = store + ".lock";
    posixio::FileDescriptor lock(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(lock.valid());
    ASSERT_EQ(::flock(lock.get(), LOCK_EX), 0);

    const ProgramRun waited = run({"register"});
    EXPECT_EQ(waited.exitCode, 1);
    EXPECT_EQ(waited.out, "");
    EXPECT_EQ(waited.err,
              writeFailure("DllRegisterServer", store,
                           lockFile.string() + ": another process holds the writers' lock (a write waits 10 s for it at most)"));
    EXPECT_FALSE(std::filesystem::exists(registryFile()));
}

// The default store under a home that is a file: the message names the
// store and the folder that cannot be made.
TEST_F(RegistryStoreTest, AnUnusableHomeIsNamedThroughTheStore)
{
    const std::filesystem::path home = work() / "home";
    std::ofstream(home) << "x";
    const ScopedVariable homeVariable("HOME", home.c_str());
    const ScopedVariable stateVariable("XDG_STATE_HOME", nullptr);
    const ProgramRun result = app_test::runProgram({"register"}, "", work());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "dtmframe: DllRegisterServer failed (0x80040201): the registry store cannot be written: " +
                              home.string() + "/.local/state/tvq-dtm/registry: its folder cannot be made (" + home.string() +
                              ": no such file (a part of its path is not a directory)) (the per-user default store)\n");
}
