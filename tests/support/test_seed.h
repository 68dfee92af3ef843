// The seed of a test that draws random numbers: the value of an environment
// variable when it is set, to replay a run, else a fresh one. Printed either
// way, with the variable that replays it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace test_support {

inline std::uint64_t testSeed(const char* variable)
{
    const char* text = std::getenv(variable);
    std::random_device fresh;
    const std::uint64_t seed = text && *text ? std::strtoull(text, nullptr, 0)
                                             : static_cast<std::uint64_t>(fresh()) << 32 | fresh();
    std::cout << "seed " << seed << " (replay: " << variable << "=" << seed << ")" << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

}  // namespace test_support
