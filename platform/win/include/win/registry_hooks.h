// Hooks into the registry store, for tests: one that stops a write half-way
// (a crash between writing the new store and renaming it), the clock of the
// wait for the writers' lock, and the count of the name comparisons that
// the store's lookups make.
#pragma once

#include <chrono>
#include <cstdint>

namespace winshim {

// Called with the temporary file's path once it is complete and synced, just
// before it replaces the store. Null (the default) means no hook.
using RegistryWriteHook = void (*)(const char* temporaryPath);
void setRegistryWriteHook(RegistryWriteHook hook);

// The clock that a write's wait for the writers' lock reads, and how it
// pauses between its tries; a test's clock may move its own time on instead
// of sleeping. Null (the default) means the steady clock and a real sleep.
struct RegistryClock {
    std::chrono::steady_clock::time_point (*now)();
    void (*pause)(std::chrono::milliseconds duration);
};
void setRegistryClock(const RegistryClock* clock);

// How many times the registry's lookups have compared two key or value
// names in this process, so far: the work of reading a store.
std::uint64_t registryNameComparisons();

}  // namespace winshim
