// Live-object count and call trace.
#include "ddlib/persistent.h"

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "trace.h"

namespace {

// The live-object count, spread over counters each on a cache line of its
// own, where a thread counts on the one its ID picks: threads that make
// objects at once seldom share a line, counting is one atomic add (no
// lock), nothing is kept per thread (no thread storage, no key, no memory),
// and reading adds the counters up. An object deleted on another thread
// than the one that made it is counted off another counter: only the sum
// means anything.
struct alignas(64) Counter {
    std::atomic<long> value{0};
};
constexpr std::size_t kCounters = 64;
Counter g_counters[kCounters];

inline void count(long change)
{
    // The thread's ID, mixed so that its low bits differ from thread to
    // thread (IDs are addresses, a thread's stack size apart).
    auto id = static_cast<std::uint64_t>(pthread_self());
    id ^= id >> 33;
    id *= 0xff51afd7ed558ccdULL;
    id ^= id >> 33;
    g_counters[id % kCounters].value.fetch_add(change, std::memory_order_relaxed);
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
    for (const Counter& counter : g_counters) live += counter.value.load(std::memory_order_relaxed);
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
