// Counts the allocations of the current thread while a probe is alive, and
// the largest size one asked for, and can make the next one fail.
#pragma once

#include <cstddef>

namespace allocation_probe {

struct Counter {
    bool active = false;
    bool failNext = false;
    std::size_t allocations = 0;
    std::size_t releases = 0;
    std::size_t largest = 0;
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
    void failNextAllocation() { counter().failNext = true; }
};

}  // namespace allocation_probe
