// Live-object count and call trace.
#include "ddlib/persistent.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "trace.h"

namespace {

// The live-object count, kept per thread so that making and deleting an
// object costs a plain add: only the owning thread writes its slot, anyone
// may read it. A thread's slot folds into g_retired when the thread ends.
struct CountSlot {
    std::atomic<long> value{0};
};

std::mutex g_countMutex;
std::atomic<long> g_retired{0};  // ended threads, and calls made while a thread ends

// The slots of running threads; never destroyed, as threads may end after
// the statics are gone.
std::vector<CountSlot*>& slots()
{
    static auto* running = new std::vector<CountSlot*>;
    return *running;
}

// The thread's slot: null before its first object and again once it has
// ended (t_ended tells the two apart). Initial-exec: the library is loaded
// with the program (the host links it), so the slot is read without a call.
[[gnu::tls_model("initial-exec")]] thread_local CountSlot* t_slot = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool t_ended = false;

// Registers the thread's slot and retires it at thread exit.
struct SlotOwner {
    CountSlot slot;
    SlotOwner()
    {
        std::lock_guard<std::mutex> lock(g_countMutex);
        slots().push_back(&slot);
    }
    ~SlotOwner()
    {
        std::lock_guard<std::mutex> lock(g_countMutex);
        g_retired.fetch_add(slot.value.load(std::memory_order_relaxed), std::memory_order_relaxed);
        slots().erase(std::find(slots().begin(), slots().end(), &slot));
        t_slot = nullptr;
        t_ended = true;
    }
    SlotOwner(const SlotOwner&) = delete;
    SlotOwner& operator=(const SlotOwner&) = delete;
};

// The first object of a thread, or one made or deleted while the thread ends.
[[gnu::noinline]] void countSlowly(long change)
{
    if (t_ended) {
        g_retired.fetch_add(change, std::memory_order_relaxed);
        return;
    }
    thread_local SlotOwner owner;
    t_slot = &owner.slot;
    t_slot->value.store(t_slot->value.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

inline void count(long change)
{
    CountSlot* slot = t_slot;
    if (slot == nullptr) [[unlikely]]
        return countSlowly(change);
    slot->value.store(slot->value.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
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
    std::lock_guard<std::mutex> lock(g_countMutex);
    long live = g_retired.load(std::memory_order_relaxed);
    for (const CountSlot* slot : slots()) live += slot->value.load(std::memory_order_relaxed);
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
