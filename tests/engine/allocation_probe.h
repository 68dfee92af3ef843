// Counts the allocations of the current thread while a probe is alive, and
// the largest size one asked for, and can make one of them fail: the next,
// or the one of a number (counted from 1 since the probe began); a test may
// act at the next one (onAllocation, called once, before it is made).
#pragma once

#include <cstddef>

namespace allocation_probe {

struct Counter {
    bool active = false;
    std::size_t failAt = 0;  // the number of the allocation that fails; 0: none
    std::size_t allocations = 0;
    std::size_t releases = 0;
    std::size_t largest = 0;
    void (*onAllocation)() = nullptr;
};

Counter& counter();

class Scope {
public:
    Scope() { counter() = Counter{true}; }
    ~Scope() { counter().active = false; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    std::size_t allocations() const { return counter().allocations; }
    std::size_t releases() const { return counter().releases; }
    std::size_t largest() const { return counter().largest; }
    void failNextAllocation() { counter().failAt = counter().allocations + 1; }
    void failAllocation(std::size_t number) { counter().failAt = number; }
    void atNextAllocation(void (*act)()) { counter().onAllocation = act; }
};

}  // namespace allocation_probe
