// Live-object count and call trace.
#include "ddlib/persistent.h"

#include <pthread.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "trace.h"

namespace {

// The live-object count, kept per thread so that making and deleting an
// object costs a plain add: only the owning thread writes its slot, anyone
// may read it. A thread's slot folds into g_retired when the thread ends.
// Nothing here allocates: the slots lie in each thread's own storage,
// chained to one another, and a thread's end is learnt through a key of the
// threads library, whose destructor runs as the thread ends.
struct CountSlot {
    std::atomic<long> value{0};
    CountSlot* previous = nullptr;
    CountSlot* next = nullptr;
};

std::mutex g_countMutex;
std::atomic<long> g_retired{0};  // ended threads, threads without a slot, and calls made while a thread ends
CountSlot* g_slots = nullptr;    // the running threads' slots

// The thread's slot, in its static storage: null before its first object,
// and again once it has ended, or when it could not be registered (t_ended
// tells the two apart from the first). Initial-exec: the library is loaded
// with the program (the host links it), so the slot is read without a call.
[[gnu::tls_model("initial-exec")]] thread_local CountSlot t_ownSlot;
[[gnu::tls_model("initial-exec")]] thread_local CountSlot* t_slot = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool t_ended = false;

// Folds the ending thread's slot into g_retired and takes it off the chain.
void retire(void* owned)
{
    auto* slot = static_cast<CountSlot*>(owned);
    std::lock_guard<std::mutex> lock(g_countMutex);
    g_retired.fetch_add(slot->value.load(std::memory_order_relaxed), std::memory_order_relaxed);
    (slot->previous ? slot->previous->next : g_slots) = slot->next;
    if (slot->next) slot->next->previous = slot->previous;
    t_slot = nullptr;
    t_ended = true;
}

// The key whose destructor retires a thread's slot: made once, without
// memory, and deleted with the library, so that no thread's end calls into
// it once it is unloaded. Where no key can be made, no thread gets a slot.
pthread_key_t g_endKey;
bool g_endKeyMade = false;

bool endKeyMade()
{
    static const bool made = g_endKeyMade = pthread_key_create(&g_endKey, retire) == 0;
    return made;
}

[[gnu::destructor]] void deleteEndKey()
{
    if (g_endKeyMade) pthread_key_delete(g_endKey);
}

// The first object of a thread, or one made or deleted while the thread ends
// or by a thread whose end cannot be learnt (its changes go to g_retired).
[[gnu::noinline]] void countSlowly(long change)
{
    // A key's value for a thread may need memory; a thread without it
    // counts in g_retired, as an ended one does.
    if (t_ended || !endKeyMade() || pthread_setspecific(g_endKey, &t_ownSlot) != 0) {
        t_ended = true;
        g_retired.fetch_add(change, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_countMutex);
        t_ownSlot.next = g_slots;
        if (g_slots) g_slots->previous = &t_ownSlot;
        g_slots = &t_ownSlot;
    }
    t_slot = &t_ownSlot;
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
    for (const CountSlot* slot = g_slots; slot; slot = slot->next) live += slot->value.load(std::memory_order_relaxed);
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
