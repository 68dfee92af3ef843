// Where the tests reach into the registry store: a hook that stops a write
// half-way (a crash between writing the new store and renaming it), one
// between judging the store's folder and making it, one between making a
// folder of its path and opening it, one between judging
// the store's file and opening it to be read, one where a thread makes its
// process's token (process_token.h), the clock
// of the wait for the writers' lock, and the count of the name comparisons
// that the store's lookups make.
//
// Only the tests' own build of the stand-ins (winshim_seams, tests/
// CMakeLists.txt, with WINSHIM_REGISTRY_SEAMS) has them, defined in a test
// source; in the library that is built into the module and installed they
// are the real clock and nothing at all, inlined away.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#ifndef WINSHIM_REGISTRY_SEAMS
#define WINSHIM_REGISTRY_SEAMS 0
#endif

namespace winshim {

#if WINSHIM_REGISTRY_SEAMS

// Called with the temporary file's path once it is complete and synced, just
// before it replaces the store. Null (the default) means no hook.
using RegistryWriteHook = void (*)(const char* temporaryPath);
void setRegistryWriteHook(RegistryWriteHook hook);

// Called with the store's folder once it is judged, just before a write
// makes what is missing of it. Null (the default) means no hook.
using RegistryFolderHook = void (*)(const char* folder);
void setRegistryFolderHook(RegistryFolderHook hook);

// Called with each folder of the store's path that a write has just made,
// before it is opened. Null (the default) means no hook.
void setRegistryMadeFolderHook(RegistryFolderHook hook);

// Called with the store's path once it is judged, just before the file is
// opened to be read. Null (the default) means no hook.
using RegistryReadHook = void (*)(const char* path);
void setRegistryReadHook(RegistryReadHook hook);

// Called by each thread that makes its process's token, once the token's
// page is made and marked (where the kernel marks it) and before a token
// is claimed. Null (the default) means no hook.
using ProcessTokenHook = void (*)();
void setProcessTokenHook(ProcessTokenHook hook);

// The clock that a write's wait for the writers' lock reads, and how it
// pauses between its tries; a test's clock may move its own time on instead
// of sleeping, or stand still so that a wait never runs out. Null (the
// default) means the steady clock and a real sleep.
struct RegistryClock {
    std::chrono::steady_clock::time_point (*now)();
    void (*pause)(std::chrono::milliseconds duration);
};
void setRegistryClock(const RegistryClock* clock);

// How many times the registry's lookups have compared two key or value
// names in this process, so far: the work of reading a store.
std::uint64_t registryNameComparisons();

namespace registry::seams {
void beforeRename(const char* temporaryPath);
void beforeMakingFolder(const char* folder);
void afterMakingFolder(const char* folder);
void beforeReadingStore(const char* path);
void beforeMakingProcessToken();
std::chrono::steady_clock::time_point now();
void pause(std::chrono::milliseconds duration);
void countNameComparison();
}  // namespace registry::seams

#else

namespace registry::seams {
inline void beforeRename(const char*) {}
inline void beforeMakingFolder(const char*) {}
inline void afterMakingFolder(const char*) {}
inline void beforeReadingStore(const char*) {}
inline void beforeMakingProcessToken() {}
inline std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
inline void pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }
inline void countNameComparison() {}
}  // namespace registry::seams

#endif

}  // namespace winshim
