// Edge coverage for AFL++ from GCC's -fsanitize-coverage=trace-pc: every
// basic block calls this hook, which counts the edge from the previous block
// in AFL's shared map. Built into the module only with DTM_FUZZ; outside the
// fuzzer (no map) it does nothing.
#include <cstddef>
#include <cstdint>

// Defined by AFL++'s runtime in the fuzz program, absent anywhere else.
extern "C" __attribute__((weak)) unsigned char* __afl_area_ptr;

namespace {

constexpr std::uintptr_t kMapSize = 1u << 16;  // AFL++'s default map
thread_local std::uintptr_t previousBlock = 0;
const char anchor = 0;  // block addresses count from here, so loading the module anywhere gives the same map

}  // namespace

extern "C" __attribute__((visibility("hidden"), no_sanitize_coverage, no_sanitize("address", "undefined")))
void __sanitizer_cov_trace_pc()
{
    if (&__afl_area_ptr == nullptr || __afl_area_ptr == nullptr) return;
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) - reinterpret_cast<std::uintptr_t>(&anchor);
    const std::uintptr_t block = (offset ^ (offset >> 15)) * 0x9E3779B1u >> 7 & (kMapSize - 1);
    __afl_area_ptr[block ^ previousBlock]++;
    previousBlock = block >> 1;
}
