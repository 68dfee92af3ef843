// Live-object count and call trace.
#include "ddlib/persistent.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "trace.h"

namespace {

std::atomic<long> g_liveObjects{0};

std::mutex g_sinkMutex;
std::shared_ptr<const ddlib::TraceSink> g_sink;
thread_local bool t_inSink = false;

}  // namespace

CDDPersistent::CDDPersistent()
{
    g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

CDDPersistent::CDDPersistent(const CDDPersistent&)
{
    g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

CDDPersistent::~CDDPersistent()
{
    g_liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

long CDDPersistent::liveObjects()
{
    return g_liveObjects.load(std::memory_order_relaxed);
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
