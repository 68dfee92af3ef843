// Live-object count and call trace.
#include "ddlib/persistent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "trace.h"

namespace {

// The live-object count, spread over counters each on a cache line of its
// own. A call counts on the one that an address on its stack picks: the
// stacks of threads lie apart, so threads that make objects at once seldom
// share a line. Counting is one atomic add (no lock), finding the counter
// a few instructions (no call); nothing is kept per thread (no thread
// storage, no key, no memory); reading adds the counters up. An object
// deleted elsewhere than where it was made, or deeper in the stack, may be
// counted off another counter: only the sum means anything.
constexpr unsigned kCounterBits = 6;
constexpr std::size_t kCounters = std::size_t{1} << kCounterBits;
constexpr unsigned kCellsPerLine = 64 / sizeof(std::atomic<long>);
alignas(64) std::atomic<long> g_cells[kCounters * kCellsPerLine];  // a counter is the first cell of its line

inline void count(long change)
{
    // The address's low half, multiplied by a constant that leaves its top
    // bits differing from stack to stack, whatever their sizes.
    char here;
    const auto mixed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&here)) * 0x9E3779B1u;
    const std::uint32_t cell = (mixed >> (32 - kCounterBits)) * std::uint32_t{kCellsPerLine};
    g_cells[cell].fetch_add(change, std::memory_order_relaxed);
}

std::mutex g_sinkMutex;
std::shared_ptr<const ddlib::TraceSink> g_sink;
thread_local bool t_inSink = false;

}  // namespace

CDDPersistent::CDDPersistent()
{
    count(1);
}

CDDPersistent::CDDPersistent(const CDDPersistent&)
{
    count(1);
}

CDDPersistent::~CDDPersistent()
{
    count(-1);
}

long CDDPersistent::liveObjects()
{
    long live = 0;
    for (std::size_t counter = 0; counter < kCounters; ++counter)
        live += g_cells[counter * kCellsPerLine].load(std::memory_order_relaxed);
    return live;
}

namespace ddlib {

std::atomic<bool> detail::g_traceOn{false};

void setTraceSink(TraceSink sink)
{
    std::shared_ptr<const TraceSink> next;
    if (sink) next = std::make_shared<const TraceSink>(std::move(sink));
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        g_sink.swap(next);
        detail::g_traceOn.store(g_sink != nullptr, std::memory_order_relaxed);
    }
    // The old sink dies here, outside the lock.
}

bool tracing()
{
    return detail::g_traceOn.load(std::memory_order_relaxed);
}

void trace(const void* object, const char* operation, std::string arguments)
{
    if (t_inSink) return;
    std::shared_ptr<const TraceSink> sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkMutex);
        sink = g_sink;
    }
    if (!sink) return;

    struct InSink {
        InSink() { t_inSink = true; }
        ~InSink() { t_inSink = false; }
        InSink(const InSink&) = delete;
        InSink& operator=(const InSink&) = delete;
    } guard;
    (*sink)(TraceEvent{object, operation != nullptr ? operation : "", std::move(arguments)});
}

}  // namespace ddlib
