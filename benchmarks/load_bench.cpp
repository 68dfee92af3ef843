// A checked load of the module (its checks, its trial in the trial program,
// the load) in a host that holds 0 or 2048 MiB of memory it has written (the
// argument): the frame starts the trial program without a copy of the host,
// so both cost about the same. Wall time: most of the work is in the trial
// program and its worker. scripts/load-cost.sh runs it and gives the ratio.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frame/error.h"
#include "frame/module.h"

namespace {

// Memory written through, unmapped with the object.
class HeldMemory {
public:
    explicit HeldMemory(std::size_t size)
        : m_size(size), m_base(size ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) : nullptr)
    {
        if (m_base && m_base != MAP_FAILED) std::memset(m_base, 1, size);
    }
    ~HeldMemory()
    {
        if (m_base && m_base != MAP_FAILED) ::munmap(m_base, m_size);
    }
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;
    bool valid() const { return m_base != MAP_FAILED; }

private:
    std::size_t m_size;
    void* m_base;
};

void checkedLoad(benchmark::State& state)
{
    const HeldMemory held(std::size_t(state.range(0)) << 20);
    if (!held.valid()) {
        state.SkipWithError("cannot hold the memory");
        return;
    }
    // A copy written again before each load: a file changed in the last
    // seconds is checked and tried each time it is loaded.
    const std::filesystem::path copy = std::filesystem::path(TVQ_MODULE_PATH).parent_path() / "load-bench-copy.so";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(TVQ_MODULE_PATH, copy, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        try {
            const dtmframe::ModuleLibrary library(copy);
            benchmark::DoNotOptimize(&library);
        } catch (const dtmframe::ModuleLoadError& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    std::filesystem::remove(copy);
}
BENCHMARK(checkedLoad)->Arg(0)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
