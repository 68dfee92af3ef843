// Replaces the global allocation functions of the test program; they count
// only while a probe scope is alive on the calling thread.
#include "allocation_probe.h"

#include <cstdlib>
#include <new>

namespace allocation_probe {

Counter& counter()
{
    thread_local Counter perThread;
    return perThread;
}

}  // namespace allocation_probe

void* operator new(std::size_t size)
{
    auto& counter = allocation_probe::counter();
    if (counter.active) {
        if (const auto act = counter.onAllocation) {
            counter.onAllocation = nullptr;
            act();
        }
        if (++counter.allocations == counter.failAt) {
            --counter.allocations;
            counter.failAt = 0;
            throw std::bad_alloc();
        }
        if (size > counter.largest) counter.largest = size;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    auto& counter = allocation_probe::counter();
    if (memory != nullptr && counter.active) ++counter.releases;
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    operator delete(memory);
}

// The other forms go the same way, so that every pair matches.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete[](void* memory) noexcept
{
    operator delete(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    operator delete(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    operator delete(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    operator delete(memory);
}
