// The fuzz target: the module loaded once through the frame, each input run
// by the shared driver. A broken rule that no sanitizer sees (a library
// object left behind, a request that threw) aborts, so the fuzzer keeps the
// input as a crash.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../fuzz_driver.h"

namespace {

std::unique_ptr<fuzz::Driver> g_driver;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Loaded before the fork server starts, so every run sees the module at
    // the same place.
    const char* path = std::getenv("DTM_FUZZ_MODULE");
    g_driver = std::make_unique<fuzz::Driver>(path && *path ? path : TVQ_MODULE_PATH);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_driver) LLVMFuzzerInitialize(nullptr, nullptr);
    const std::string problem = g_driver->run(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz target: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
