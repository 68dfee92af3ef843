// The fuzz driver fed from a seeded random generator: a bounded number of
// inputs, each made from the seed and its number alone, so that the seed
// printed at the start replays any failure (DTM_SOAK_SEED=n).
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "fuzz_driver.h"
#include "support/test_seed.h"

namespace {

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

// One input: its length and bytes follow from the seed and its number. The
// bytes lean towards small values, so that choices repeat and extremes come
// up.
std::vector<std::uint8_t> inputOf(std::uint64_t seed, std::uint64_t number)
{
    std::mt19937_64 random(seed ^ (number * 0x9E3779B97F4A7C15ull));
    std::vector<std::uint8_t> bytes(64 + random() % 448);
    for (std::uint8_t& byte : bytes) {
        const std::uint64_t draw = random();
        byte = static_cast<std::uint8_t>(draw % 4 == 0 ? (draw >> 8) % 8 : draw >> 16);
    }
    return bytes;
}

// A value as its kind and exact bits: -0.0 is not 0.0, nor 1 (an int) 1.0.
std::string exactly(const CDDCommonVariant& value)
{
    const std::string kind = std::to_string(value.getKind()) + ":";
    switch (value.getKind()) {
    case CDDCommonVariant::Float:
    case CDDCommonVariant::Double: return kind + std::to_string(std::bit_cast<std::uint64_t>(value.getDouble()));
    case CDDCommonVariant::String: return kind + value.getString().bytes();
    default: return kind + std::to_string(value.getLong());
    }
}

void expectValues(const dtmframe::DataSet::Values& expected, const dtmframe::DataSet::Values& actual,
                  const std::string& where)
{
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (const auto& [name, value] : expected) {
        const auto found = actual.find(name);
        ASSERT_NE(found, actual.end()) << where << ": " << name;
        EXPECT_EQ(exactly(found->second), exactly(value)) << where << ": " << name;
    }
}

TEST(Soak, TheSeedCorpusRunsClean)
{
    fuzz::Driver driver(TVQ_MODULE_PATH);
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TVQ_SOURCE_DIR "/tests/fuzz/corpus")) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(driver.run(input.data(), input.size()), "") << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

TEST(Soak, RandomInputsLeaveNoObjectBehindAndBreakNoRule)
{
    const std::uint64_t seed = test_support::testSeed("DTM_SOAK_SEED");
    const std::uint64_t inputs = fromEnvironment("DTM_SOAK_INPUTS", 5000);
    // A slow machine stops early rather than push the suite past its time.
    const auto limit = std::chrono::seconds(fromEnvironment("DTM_SOAK_SECONDS", 60));

    fuzz::Driver driver(TVQ_MODULE_PATH);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t number = 0;
    for (; number < inputs && std::chrono::steady_clock::now() - start < limit; ++number) {
        const std::vector<std::uint8_t> input = inputOf(seed, number);
        const std::string problem = driver.run(input.data(), input.size());
        ASSERT_EQ(problem, "") << "seed " << seed << ", input " << number;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const fuzz::Requests& asked = driver.requests();
    std::cout << number << " inputs in " << seconds << " s: " << asked.values << " values, " << asked.attributes
              << " attribute and " << asked.validity << " validity requests, " << asked.commands << " commands, "
              << asked.methodRuns << " method runs with " << asked.builtinCalls << " builtin calls" << std::endl;
    EXPECT_GT(number, 0u);
}

// What one input changed is undone before the next: each starts from the
// values the frame started with, so a finding replays alone.
TEST(Soak, EveryInputLeavesTheStartValuesBehind)
{
    const std::uint64_t seed = test_support::testSeed("DTM_SOAK_SEED");
    fuzz::Driver driver(TVQ_MODULE_PATH);
    const dtmframe::DataSet::Values data = driver.frame().dataSet().values();
    const dtmframe::DataSet::Values device = driver.frame().device().parameters().values();
    // What a read of each variable gets from the device: what was written at
    // its address, else its start value.
    const auto deviceReads = [&driver, &device] {
        dtmframe::DataSet::Values reads;
        for (const auto& [name, value] : device) reads.emplace(name, driver.frame().device().value(name));
        return reads;
    };
    const dtmframe::DataSet::Values reads = deviceReads();
    for (std::uint64_t number = 0; number < 300 && !HasFailure(); ++number) {
        const std::vector<std::uint8_t> input = inputOf(seed, number);
        ASSERT_EQ(driver.run(input.data(), input.size()), "") << "input " << number;
        const std::string where = "after input " + std::to_string(number);
        expectValues(data, driver.frame().dataSet().values(), where + ", data set");
        expectValues(device, driver.frame().device().parameters().values(), where + ", device");
        expectValues(reads, deviceReads(), where + ", device reads");
    }
}

}  // namespace
