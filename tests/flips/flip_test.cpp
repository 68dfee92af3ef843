// Copies of the built module with one byte changed at random: `dtmframe
// items` and `dtmframe dump` each refuse a copy in one line with exit code
// 1, or run it; neither crashes.
//
// DTM_FLIP_COPIES copies (8 when unset: the suite runs the sanitized build,
// where a copy costs seconds), DTM_FLIP_SEED replays a run, DTM_FLIP_BUILD
// names the folder of another build's dtmframe and module (scripts/test.sh
// runs 1000 copies against the release build, from the release build's own
// test program), DTM_FLIP_JOBS how many run at once (half the processors
// when unset).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "app/program.h"
#include "support/damaged_module.h"
#include "support/test_seed.h"

namespace {

std::size_t number(const char* variable, std::size_t otherwise)
{
    const char* text = std::getenv(variable);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

enum class Outcome { Ran, RefusedByChecks, RefusedByChecksum, RefusedByTrial, OtherError, Crashed };

// What one run of the program did with the copy.
Outcome outcomeOf(const app_test::ProgramRun& run, const std::string& path)
{
    const long lines = std::count(run.err.begin(), run.err.end(), '\n');
    if (run.exitCode == 0 && run.err.empty() && run.out.rfind('{', 0) == 0) return Outcome::Ran;
    if (run.exitCode != 1 || lines != 1 || !run.out.empty() || run.err.rfind("dtmframe: ", 0) != 0) return Outcome::Crashed;
    if (run.err.rfind("dtmframe: cannot load module '" + path + "': ", 0) != 0) return Outcome::OtherError;
    if (run.err.find("separate process") != std::string::npos) return Outcome::RefusedByTrial;
    return run.err.find("checksum") != std::string::npos ? Outcome::RefusedByChecksum : Outcome::RefusedByChecks;
}

}  // namespace

TEST(RandomFlips, NoDamagedCopyCrashesItemsOrDump)
{
    const std::string build = std::getenv("DTM_FLIP_BUILD") ? std::getenv("DTM_FLIP_BUILD") : TVQ_BINARY_DIR;
    const std::string program = build + "/dtmframe";
    const std::string image = damaged_module::readImage(build + "/TVQOVPB15010201.so");
    ASSERT_FALSE(image.empty()) << "no module in " << build;
    const std::size_t copies = number("DTM_FLIP_COPIES", 8);
    const std::size_t jobs = std::max<std::size_t>(1, number("DTM_FLIP_JOBS", std::thread::hardware_concurrency() / 2));
    std::mt19937_64 random(test_support::testSeed("DTM_FLIP_SEED"));
    // The flips alone are drawn up front, in the seed's order; each worker
    // makes a copy in a buffer of its own.
    std::vector<damaged_module::Flip> flips;
    for (std::size_t i = 0; i < copies; ++i) flips.push_back(damaged_module::randomFlip(image, random));
    // A damaged module may leave memory unfreed; only a crash counts here.
    const std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (sanitizer + (sanitizer.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);

    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::size_t tally[6] = {};
    const auto work = [&] {
        const app_test::TempDir folder;
        std::filesystem::create_symlink(build + "/" + TVQ_OBJECT_LIBRARY, folder.path() / TVQ_OBJECT_LIBRARY);
        const std::string path = (folder.path() / "flipped.so").string();
        std::string bytes = image;
        for (std::size_t i = next++; i < flips.size(); i = next++) {
            flips[i].applyTo(bytes);
            std::ofstream copy(path, std::ios::binary | std::ios::trunc);
            copy << bytes;
            copy.close();
            flips[i].applyTo(bytes);
            if (!copy) {
                ADD_FAILURE() << "cannot write " << path;
                return;
            }
            for (const char* command : {"items", "dump"}) {
                const app_test::ProgramRun run =
                    app_test::runProgram({"--module", path, command}, folder.path() / "registry", folder.path(), program);
                const Outcome outcome = outcomeOf(run, path);
                const std::lock_guard guard(lock);
                ++tally[int(outcome)];
                EXPECT_NE(outcome, Outcome::Crashed)
                    << flips[i].what() << ": " << command << " ended with " << run.exitCode << ":\n" << run.err.substr(0, 2000);
                // The checks before loading read the file alone: dump is refused alike.
                if (outcome == Outcome::RefusedByChecks || outcome == Outcome::RefusedByChecksum) break;
            }
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < jobs; ++i) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);

    std::cout << copies << " copies with a byte changed, items and dump: " << tally[int(Outcome::Ran)] << " runs went well, "
              << tally[int(Outcome::RefusedByChecks)] << " copies were refused by the checks of their headers and tables, "
              << tally[int(Outcome::RefusedByChecksum)] << " by their checksum, "
              << tally[int(Outcome::RefusedByTrial)] << " runs by their trial, " << tally[int(Outcome::OtherError)]
              << " ended with another error, " << tally[int(Outcome::Crashed)] << " crashed" << std::endl;
}
