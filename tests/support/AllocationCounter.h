#pragma once

#include <cstdint>

namespace tf
{
// Counts heap allocations (operator new, and malloc, calloc, realloc and the
// aligned forms outside sanitizer builds) on the calling thread while an
// instance is alive.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::int64_t getCount() const;
    // Frees of non-null pointers (operator delete, and free outside sanitizer builds).
    std::int64_t getDeallocationCount() const;

    // Referenced from main so the replacement operators are always linked in.
    static void link();

private:
    std::int64_t startCount;
    std::int64_t startFrees;
    bool wasActive;
};
} // namespace tf
