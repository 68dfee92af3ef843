// The fuzz target: the module loaded once through the frame, each input run
// by the shared driver. AFL++'s libFuzzer driver runs the inputs in a loop
// in each child (persistent mode), so the module is loaded once, before the
// fork server starts. A broken rule that no sanitizer sees (a library
// object left behind, a request that threw) aborts, so the fuzzer keeps the
// input as a crash.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../fuzz_driver.h"

namespace {

std::unique_ptr<fuzz::Driver> g_driver;

// What all children together ran, kept in the file DTM_FUZZ_TALLY names
// (shared memory, so a child killed at a timeout loses at most its current
// input): tests/fuzz/run.sh reads it when the fuzzer ends.
struct Tally {
    std::uint64_t inputs;
    std::uint64_t requests;
};
Tally* g_tally = nullptr;

void openTally()
{
    const char* path = std::getenv("DTM_FUZZ_TALLY");
    if (!path || !*path) return;
    const int file = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    void* shared = MAP_FAILED;
    if (file >= 0 && ::ftruncate(file, sizeof(Tally)) == 0)
        shared = ::mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (file >= 0) ::close(file);
    if (shared == MAP_FAILED) {
        std::perror(path);
        std::exit(1);
    }
    g_tally = static_cast<Tally*>(shared);
}

void count(std::uint64_t& counter, std::uint64_t amount)
{
    std::atomic_ref<std::uint64_t>(counter).fetch_add(amount, std::memory_order_relaxed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* path = std::getenv("DTM_FUZZ_MODULE");
    g_driver = std::make_unique<fuzz::Driver>(path && *path ? path : TVQ_MODULE_PATH);
    openTally();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_driver) LLVMFuzzerInitialize(nullptr, nullptr);
    const long before = g_driver->requests().ofModule();
    const std::string problem = g_driver->run(data, size);
    if (g_tally) {
        count(g_tally->inputs, 1);
        count(g_tally->requests, static_cast<std::uint64_t>(g_driver->requests().ofModule() - before));
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz target: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
