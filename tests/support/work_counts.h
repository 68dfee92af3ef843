// Work a test counts instead of timing it: the bytes this process has read
// through the system's read calls, the pages of memory it has touched
// first, and the memory it holds now. Neither depends on what else runs on the machine (the test programs
// keep the sanitizer from giving freed memory back on a timer: see
// sanitizer_options.cpp).
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

// The sanitizer's count of the memory allocated now, where the program runs
// with one (its allocator is not the C library's).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace test_support {

// The bytes read so far by read, pread and the like (the kernel's rchar),
// from files and pipes alike, whether or not they came from the disk.
inline std::uint64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        std::uint64_t value = 0;
        io >> value;
        if (key == "rchar:") return value;
    }
    throw std::runtime_error("/proc/self/io gives no rchar");
}

// The memory touched so far, in bytes: a page for each page fault.
inline std::uint64_t bytesTouched()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::uint64_t(usage.ru_minflt + usage.ru_majflt) * std::uint64_t(sysconf(_SC_PAGESIZE));
}

// The memory that the program's allocations hold now, in bytes.
inline std::uint64_t bytesAllocated()
{
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace test_support
