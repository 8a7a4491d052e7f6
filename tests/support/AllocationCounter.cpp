/*
 * Replaces the global operators new and delete and, outside address and thread sanitizer builds,
 * the C allocation functions, so that heap traffic can be counted per thread. The replacements
 * note each request in thread-local totals while counting is switched on, then pass it to glibc. A
 * counter object switches counting on for its lifetime and reports the difference between the
 * current totals and those it saw at construction.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// JUCE's containers and audio buffers allocate with malloc and realloc, not
// operator new, so the C allocation functions are counted too (glibc lets the
// executable interpose them). Sanitizer builds interpose them themselves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TF_COUNT_MALLOC 0
#else
 #define TF_COUNT_MALLOC 1
#endif

namespace
{
thread_local bool countingActive = false;
thread_local std::int64_t allocationCount = 0;
thread_local std::int64_t deallocationCount = 0;

inline void noteAllocation() noexcept
{
    // Callers note a request before trying it, so one that fails is counted too.
    if (countingActive)
        ++allocationCount;
}

inline void noteDeallocation (const void* p) noexcept
{
    if (countingActive && p != nullptr)
        ++deallocationCount;
}

void* allocate (std::size_t size)
{
    // With malloc interposed, the call below does the counting; noting it here as well would count
    // one new twice.
    if (! TF_COUNT_MALLOC)
        noteAllocation();

    // malloc may return null for zero bytes, which would be mistaken for exhaustion and throw.
    if (size == 0)
        size = 1;

    if (auto* p = std::malloc (size))
        return p;

    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (! TF_COUNT_MALLOC)
        noteDeallocation (p);
    std::free (p);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (! TF_COUNT_MALLOC)
        noteAllocation();

    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc traditionally requires: 100 bytes
    // at 64 become 163 / 64 * 64 = 128, and 0 bytes become 64.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (auto* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

#if TF_COUNT_MALLOC
extern "C"
{
// glibc's own entry points: calling malloc or free from the replacements would recurse.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void free (void* p)
{
    noteDeallocation (p);
    __libc_free (p);
}

void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    // Counts as one allocation and no deallocation, even if the block moves.
    noteAllocation();
    return __libc_realloc (p, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    // Must be a multiple of the pointer size and a power of two: 24 passes the first test with
    // 8-byte pointers, but 24 & 23 is 16, so it is refused.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL

    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}
}
#endif

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// free takes both plain and aligned blocks, so the size and alignment arguments can be ignored.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

namespace tf
{
AllocationCounter::AllocationCounter()
    : startCount (allocationCount), startFrees (deallocationCount), wasActive (countingActive)
{
    countingActive = true;
}

// Restores the earlier setting instead of clearing it, so an outer counter goes on counting after
// a nested one ends. Nested counters must end in reverse order, on the thread that made them.
AllocationCounter::~AllocationCounter() { countingActive = wasActive; }

std::int64_t AllocationCounter::getCount() const { return allocationCount - startCount; }

std::int64_t AllocationCounter::getDeallocationCount() const { return deallocationCount - startFrees; }

void AllocationCounter::link() {}
} // namespace tf
