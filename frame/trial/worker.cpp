#include "worker.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "frame/elf_file.h"
#include "frame/frame.h"
#include "frame/information.h"
#include "posix/file_descriptor.h"
#include "processes/trial.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DTMFRAME_SANITIZER_HEAP 1
// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" {
std::size_t __sanitizer_get_heap_size();
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif

namespace dtmframe::trial {
namespace {

// The worker's pipe and memory limit, for what ends it past the limit.
int g_pipe = -1;
rlim_t g_memoryLimit = RLIM_INFINITY;
// Set by the first thread that ends the worker past its limit.
std::atomic<bool> g_endingOverMemory{false};

// Says so once and ends: another thread that finds the limit passed
// meanwhile (the watch, another allocation) waits for that end, so that
// the pipe holds one line whoever was first.
[[noreturn]] void endOverMemory()
{
    if (g_endingOverMemory.exchange(true))
        for (;;) ::pause();
    posixio::writeAll(g_pipe, kOverMemory);
    ::_exit(1);
}

#ifdef DTMFRAME_SANITIZER_HEAP
// A sanitizer maps terabytes for its shadow up front, which no limit of
// address space or data leaves room for: its allocator's heap is counted
// after each allocation instead, which the module's mapping is not, and
// its resident size, which holds what the module touches and the shadow
// of it, is looked at every few milliseconds while it runs.
std::uint64_t memoryUsed() { return __sanitizer_get_heap_size(); }
std::uint64_t neededToLoad(const char*) { return memoryUsed(); }

void afterAllocation(const volatile void*, std::size_t)
{
    if (memoryUsed() > g_memoryLimit) endOverMemory();
}
// The runtime takes a pair of hooks or none.
void afterFree(const volatile void*) {}

// The most this process has held resident, in bytes.
std::uint64_t residentPeak()
{
    rusage usage{};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? std::uint64_t(usage.ru_maxrss) * 1024 : 0;
}

// What it held resident before the module was loaded, which the limit
// comes on top of (the sanitizer's own share of it is large).
std::uint64_t g_residentBefore = 0;

void* watchResident(void*)
{
    const timespec every{0, 10'000'000};
    for (;;) {
        if (residentPeak() > g_residentBefore + g_memoryLimit) endOverMemory();
        ::nanosleep(&every, nullptr);
    }
}

// The thread that looks at it; 0, or the system error.
int watchMemory()
{
    g_residentBefore = residentPeak();
    pthread_attr_t attributes;
    if (const int failed = ::pthread_attr_init(&attributes)) return failed;
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t watcher;
    const int failed = ::pthread_create(&watcher, &attributes, watchResident, nullptr);
    ::pthread_attr_destroy(&attributes);
    return failed;
}
#else
// The address space, as RLIMIT_AS counts it; 0 where /proc/self/statm
// cannot be read.
std::uint64_t memoryUsed()
{
    const posixio::FileDescriptor statm(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC));
    char text[32] = {};
    if (!statm.valid() || ::read(statm.get(), text, sizeof text - 1) <= 0) return 0;
    return std::strtoull(text, nullptr, 10) * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

// The address space with the module mapped: what the loader reserves for
// its loadable segments added (none where the file cannot be read).
std::uint64_t neededToLoad(const char* module)
{
    std::uint64_t low = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t high = 0;
    try {
        for (const Elf64_Phdr& segment : ElfFile(module).programHeaders()) {
            if (segment.p_type != PT_LOAD) continue;
            if (segment.p_memsz > std::numeric_limits<std::uint64_t>::max() - segment.p_vaddr)
                return std::numeric_limits<std::uint64_t>::max();
            low = std::min(low, segment.p_vaddr);
            high = std::max(high, segment.p_vaddr + segment.p_memsz);
        }
    } catch (const std::exception&) {
        high = 0;
    }
    return memoryUsed() + (high > low ? high - low : 0);
}
#endif

// Past the memory limit the worker says so and ends: the kernel refuses an
// allocation and operator new calls its handler, or, with a sanitizer, the
// heap is seen past it after an allocation, or what it holds resident past
// it on top of what it held before. 0, or the system error.
int limitMemory(const WorkerSetup& setup)
{
    g_pipe = setup.pipe;
    g_memoryLimit = setup.memoryLimit;
    if (setup.memoryLimit == RLIM_INFINITY) return 0;
#ifdef DTMFRAME_SANITIZER_HEAP
    if (__sanitizer_install_malloc_and_free_hooks(afterAllocation, afterFree) == 0) return EBUSY;
    return watchMemory();
#else
    const rlimit memory{setup.memoryLimit, setup.memoryLimit};
    if (::setrlimit(RLIMIT_AS, &memory) != 0 || ::setrlimit(RLIMIT_DATA, &memory) != 0) return errno;
    std::set_new_handler(endOverMemory);
#endif
    return 0;
}

// The setup before the module is loaded; 0, or the system error.
int setUp(const WorkerSetup& setup)
{
    if (::setpgid(0, 0) != 0) return errno;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return errno;
    if (::getppid() != setup.parent) return ESRCH;  // the trial program is gone already
    if (::sigprocmask(SIG_SETMASK, &setup.signalMask, nullptr) != 0) return errno;
    // The frame's answer and its standard error are the trial program's alone.
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) return errno;
    const bool redirected = ::dup2(nothing, STDERR_FILENO) == STDERR_FILENO;
    const int redirectError = errno;
    ::close(nothing);
    if (!redirected) return redirectError;
    if (::close(kAnswerDescriptor) != 0) return errno;
    // Past the soft limit SIGXCPU, past the hard one SIGKILL.
    if (::setrlimit(RLIMIT_CPU, &setup.cpuLimits) != 0) return errno;
    // A module that crashes leaves no core file behind, nor a core that a
    // handler the kernel pipes it to keeps (which the limit does not stop).
    const rlimit noCore{0, 0};
    if (::setrlimit(RLIMIT_CORE, &noCore) != 0) return errno;
    if (::prctl(PR_SET_DUMPABLE, 0) != 0) return errno;
    return limitMemory(setup);
}

// Every answer of the information object that takes no argument, and the
// data categories.
void askInformation(const ModuleLibrary& library)
{
    library.dataCategories();
    const DeviceInformation information(library.createInformation());
    forEachAnswer(information, [](const char*, const auto&) {});
}

// What a host does first: the calculation object, every item registered,
// its attributes asked once in ID order (as dtmframe's dump asks them),
// then its validity; the information object and its answers; then the
// module unloaded. What the module throws ends a request, not the trial: a
// host sees it and goes on. An error that stops the frame (the loader's, a
// missing export, an object the module does not make) is the host's to
// meet as well when it loads the module; the information object is asked
// without a frame then.
void tryModule(const std::filesystem::path& path)
{
    try {
        Frame frame(path);
        std::vector<DDLong> ids;
        for (const auto& item : frame.items()) ids.push_back(item->getcDefinition()->getID());
        std::stable_sort(ids.begin(), ids.end());
        for (const DDLong id : ids) {
            try {
                frame.calculate(id);
            } catch (...) {
            }
        }
        for (const DDLong id : ids) {
            try {
                frame.isValid(id);
            } catch (...) {
            }
        }
        askInformation(frame.module());
        return;
    } catch (...) {
    }
    try {
        askInformation(ModuleLibrary(path));
    } catch (...) {
    }
}

}  // namespace

void runWorker(const WorkerSetup& setup)
{
    if (const int error = setUp(setup); error != 0) {
        posixio::writeAll(setup.pipe, std::string(kWorkerError) + std::to_string(error) + "\n");
        ::_exit(1);
    }
    // One that the module's mapping would take past its limit says so
    // before it is loaded, where the loader would meet the limit and fail
    // as for a damaged file.
    if (setup.memoryLimit != RLIM_INFINITY && neededToLoad(setup.module) > setup.memoryLimit) endOverMemory();
    tryModule(setup.module);
    // Said after the last step: an end the module causes before it never says it.
    if (posixio::writeAll(setup.pipe, kDone) != 0) ::_exit(1);
    std::exit(0);
}

}  // namespace dtmframe::trial
