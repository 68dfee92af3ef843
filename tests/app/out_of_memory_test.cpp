// The program without memory: each allocation that fails in turn (sampled
// where there are many), and each address-space limit at which the system's
// loader starts it, ends a command with its job done or in one line, the
// store as it was, or, once the registration's change is written, in a line
// that says it was made. The preloaded shim that fails an allocation, and
// the address-space limit, need a program without the sanitizers (their
// runtime takes the allocations and more address space than a limit
// leaves): scripts/test.sh runs these tests in the release build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <set>

#include "program.h"
#include "support/registry_store_text.h"
#include "support/test_seed.h"

using app_test::ProgramRun;
using app_test::ScopedVariable;

namespace {

// Preloaded, fails the allocation DTM_FAIL_ALLOCATION names and counts the
// allocations in the file DTM_COUNT_ALLOCATIONS names
// (tests/fixtures/failing_allocation.cpp).
const std::string kFailingAllocation = std::string(TVQ_BINARY_DIR) + "/failing_allocation.so";

// A store of keys side by side, each with five values, without the keys
// of the registration.
std::string storeOfKeys(int keys)
{
    std::vector<std::string> records{"K LM"};
    for (int key = 0; key < keys; ++key) {
        records.push_back("K LM \"SOFTWARE\" \"k" + std::to_string(key) + '"');
        for (int value = 0; value < 5; ++value)
            records.push_back("V \"v" + std::to_string(value) + "\" 1 x" + std::string(80, '4'));
    }
    records.push_back("K CU");
    return test_support::storeText(records);
}

// The line of a command that ran out of memory: the program's words, after
// what it made where it made something (the words of the module's
// registration, of its information object or of an export that made no
// object among them); or, where the system's loader ran out as it loaded
// the module or as it was asked, the loader's (which names the file first,
// or the failure to ask it); or the trial's, where the module's trial met
// the limit.
const std::regex kOutOfMemoryLine(
    "dtmframe: ((un)?registered \\(Dll(Un)?RegisterServer succeeded\\), then: )?"
    "(.*out of memory|.*Cannot allocate memory.*|cannot load module '([^']*)': \\5: .*|"
    "cannot load module '[^']*': trying it in a separate process needed more than [0-9]+ MiB of memory, the host's hard "
    "limit of address space \\(ulimit -v\\))\n");

// What a command does on a store: its output, and the store it leaves.
struct Done {
    std::string out;
    std::string store;
};

class OutOfMemoryTest : public app_test::ProgramTest {
protected:
    // The store as a test gives it to a command, or none.
    void give(const std::optional<std::string>& store) const
    {
        std::filesystem::remove(registryFile());
        if (store) std::ofstream(registryFile(), std::ios::binary) << *store;
    }

    std::string store() const
    {
        return std::filesystem::exists(registryFile()) ? app_test::readFile(registryFile()) : std::string();
    }

    // A run that ended otherwise than with the job done: exit code 1 and one
    // line, nothing on stdout, and the store as it was given, or, once the
    // registration's change is written, the line says so and the store holds
    // the change whole.
    void judge(const ProgramRun& result, const std::string& command, const std::string& given, const Done& done,
               const std::string& where) const
    {
        if (result.exitCode == 0) {
            EXPECT_TRUE(result.out == done.out) << where << ": the job was not done, yet it exited 0";
            EXPECT_EQ(result.err, "") << where;
            EXPECT_TRUE(store() == done.store) << where << ": the store is not the one the command makes";
            return;
        }
        EXPECT_EQ(result.exitCode, 1) << where << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << where << ": " << result.err;
        EXPECT_TRUE(std::regex_match(result.err, kOutOfMemoryLine)) << where << ": " << result.err;
        EXPECT_EQ(result.out, "") << where;
        const std::string made = command == "register"     ? "dtmframe: registered (DllRegisterServer succeeded), then: "
                                 : command == "unregister" ? "dtmframe: unregistered (DllUnregisterServer succeeded), then: "
                                                           : "";
        if (!made.empty() && result.err.starts_with(made))
            EXPECT_TRUE(store() == done.store) << where << ": said it was made, but the store does not hold the change";
        else
            EXPECT_TRUE(store() == given) << where << ": the store changed: " << result.err;
    }

    // What the command does with the store given, run as the tests run it.
    Done done(const std::vector<std::string>& args, const std::optional<std::string>& given) const
    {
        give(given);
        const ProgramRun result = run(args);
        EXPECT_EQ(result.exitCode, 0) << args.front() << ": " << result.err;
        return {result.out, store()};
    }
};

// The allocations a run of the command makes, counted by the shim.
std::uint64_t allocationsOf(const std::function<ProgramRun()>& run, const std::filesystem::path& countFile)
{
    std::ofstream(countFile, std::ios::binary | std::ios::trunc) << std::string(sizeof(std::uint64_t), '\0');
    const ScopedVariable counting("DTM_COUNT_ALLOCATIONS", countFile.c_str());
    run();
    const std::string bytes = app_test::readFile(countFile);
    std::uint64_t count = 0;
    std::memcpy(&count, bytes.data(), std::min(bytes.size(), sizeof count));
    return count;
}

// The points of 1 to count to fail: all of up to a thousand; of more, the
// first and the last ones all, and one drawn in each of `stretches` equal
// stretches between them.
std::set<std::uint64_t> sampledPoints(std::uint64_t count, std::uint64_t stretches, std::mt19937_64& random)
{
    constexpr std::uint64_t kAll = 1000;
    constexpr std::uint64_t kEnds = 32;
    std::set<std::uint64_t> points;
    if (count <= kAll) {
        for (std::uint64_t n = 1; n <= count; ++n) points.insert(n);
        return points;
    }
    for (std::uint64_t n = 1; n <= kEnds; ++n) points.insert(n);
    for (std::uint64_t n = count - kEnds + 1; n <= count; ++n) points.insert(n);
    {
        const std::uint64_t first = kEnds + 1, span = count - 2 * kEnds;
        for (std::uint64_t stretch = 0; stretch < stretches; ++stretch) {
            const std::uint64_t from = first + span * stretch / stretches;
            const std::uint64_t to = first + span * (stretch + 1) / stretches;
            if (to > from) points.insert(std::uniform_int_distribution<std::uint64_t>(from, to - 1)(random));
        }
    }
    return points;
}

}  // namespace

// Each allocation of --help, info, register, unregister and show fails in
// turn (all of --help's; of the others the first and the last ones all, one
// in each stretch between them: 150 stretches, 60 for show, whose middle,
// the frame's start, is one item's calculation after another), on
// a small store without the registration (with it, for unregister): the
// static initializers of the program, its libraries and the module, the
// option parser, the module's load in the program, the registration's
// write and what follows it, and the frame's start, which calculates every
// variable and command. The shim fails only in the program, not in the
// trial program it starts.
TEST_F(OutOfMemoryTest, EveryFailedAllocationIsOneLine)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtime takes the allocations the shim would fail";
#endif
    std::mt19937_64 random(test_support::testSeed("DTM_ALLOCATION_SEED"));
    const std::string small = storeOfKeys(20);
    const Done registered = done({"register"}, small);
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> store;
        std::uint64_t stretches = 150;
    } cases[] = {{{"--help"}, std::nullopt},
                 {{"info"}, std::nullopt},
                 {{"register"}, small},
                 {{"unregister"}, registered.store},
                 {{"show", "trans1_lin_type"}, std::nullopt, 60}};
    const ScopedVariable preloaded("LD_PRELOAD", kFailingAllocation.c_str());
    for (const auto& c : cases) {
        const std::string& command = c.args.front();
        const Done whole = done(c.args, c.store);
        const std::uint64_t count = allocationsOf([&] {
            give(c.store);
            return run(c.args);
        }, work() / "allocations");
        ASSERT_GT(count, 100u) << command << ": the shim counted nothing";
        const std::set<std::uint64_t> points = sampledPoints(count, c.stretches, random);
        std::cout << command << ": " << points.size() << " of " << count << " allocations failed in turn" << std::endl;
        int ended = 0;
        for (const std::uint64_t point : points) {
            give(c.store);
            const ScopedVariable failing("DTM_FAIL_ALLOCATION", std::to_string(point).c_str());
            const ProgramRun result = run(c.args);
            ended += result.exitCode != 0;
            judge(result, command, c.store.value_or(""), whole,
                  command + ", allocation " + std::to_string(point) + " of " + std::to_string(count));
        }
        EXPECT_GT(ended, 0) << command << ": no failed allocation ended it";
    }
}

// Under an address-space limit (ulimit -v) the same commands, on a store of
// 2,000 keys of five values (1 MB): at each limit from the least at which
// the system's loader starts the program (read from the machine: below
// where --help runs, down to where the loader gives up, exit code 127, or
// crashes setting up the program's thread storage), in steps of a page, to
// where --help runs, and in 64 steps from there to the least at which the
// command runs.
TEST_F(OutOfMemoryTest, EveryAddressSpaceLimitIsOneLine)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
#endif
    const std::string large = storeOfKeys(2000);
    ASSERT_GT(large.size(), 900'000u);
    const auto limited = [&](long kb, const std::string& command, const std::optional<std::string>& store) {
        give(store);
        return app_test::runProgram({"-c", "ulimit -v " + std::to_string(kb) + " && exec \"$0\" \"$@\"",
                                     app_test::kProgram, command},
                                    registryFile(), work(), "/bin/sh");
    };
    // The least limit, within a step, at which a command runs.
    const auto least = [&](const std::string& command, const std::optional<std::string>& store) {
        long low = 1024;
        long high = 1L << 22;
        while (high - low > 16) {
            const long middle = (low + high) / 2;
            (limited(middle, command, store).exitCode == 0 ? high : low) = middle;
        }
        return high;
    };
    const long helpRuns = least("--help", std::nullopt);
    long loaderStarts = helpRuns;
    for (;; loaderStarts -= 4) {
        const int below = limited(loaderStarts - 4, "--help", std::nullopt).exitCode;
        if (loaderStarts <= 1024 || below == 127 || below == 128 + SIGSEGV) break;
    }
    const Done registered = done({"register"}, large);
    const struct {
        const char* command;
        std::optional<std::string> store;
    } cases[] = {{"--help", std::nullopt}, {"info", std::nullopt}, {"register", large}, {"unregister", registered.store}};
    for (const auto& c : cases) {
        const Done whole = done({c.command}, c.store);
        const long runs = least(c.command, c.store);
        ASSERT_LE(loaderStarts, runs);
        std::cout << c.command << ": limits walked from " << loaderStarts << " KB (the loader starts the program) to "
                  << runs << " KB (it runs)" << std::endl;
        std::vector<long> limits;
        for (long kb = loaderStarts; kb < std::min(helpRuns, runs); kb += 4) limits.push_back(kb);
        const long step = std::max((runs - helpRuns) / 64, 16L);
        for (long kb = helpRuns; kb < runs; kb += step) limits.push_back(kb);
        int ended = 0;
        for (const long kb : limits) {
            const ProgramRun result = limited(kb, c.command, c.store);
            ended += result.exitCode != 0;
            judge(result, c.command, c.store.value_or(""), whole, std::string(c.command) + ", " + std::to_string(kb) + " KB");
        }
        EXPECT_GT(ended, 0) << c.command << ": no limit ended it";
    }
}
