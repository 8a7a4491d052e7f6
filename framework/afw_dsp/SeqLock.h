#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

namespace afw::dsp
{
// Hands a small, trivially copyable record from one writer thread to any number of
// readers without a lock. The writer (typically the audio thread) never waits and never
// allocates; a reader retries while a store is in progress, so it always gets one whole
// record, never a mix of two. The payload lives in atomic words so that the overlapping
// accesses are well defined.
template<typename T>
class SeqLock
{
    static_assert (std::is_trivially_copyable_v<T>, "SeqLock copies its payload bytewise");

public:
    explicit SeqLock (const T& initialValue = T{}) noexcept { writeWords (initialValue); }

    SeqLock (const SeqLock&) = delete;
    SeqLock& operator= (const SeqLock&) = delete;

    // Single writer only.
    void store (const T& value) noexcept
    {
        const auto sequence = counter.load (std::memory_order_relaxed);
        counter.store (sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        writeWords (value);
        counter.store (sequence + 2, std::memory_order_release);
    }

    T load() const noexcept
    {
        for (;;)
        {
            const auto before = counter.load (std::memory_order_acquire);

            if ((before & 1u) == 0)
            {
                std::array<std::uint64_t, numWords> raw;

                for (size_t i = 0; i < numWords; ++i)
                    raw[i] = words[i].load (std::memory_order_relaxed);

                std::atomic_thread_fence (std::memory_order_acquire);

                if (counter.load (std::memory_order_relaxed) == before)
                {
                    T value;
                    std::memcpy (static_cast<void*> (&value), raw.data(), sizeof (T));
                    return value;
                }
            }

            std::this_thread::yield();
        }
    }

private:
    static constexpr size_t numWords = (sizeof (T) + sizeof (std::uint64_t) - 1) / sizeof (std::uint64_t);

    void writeWords (const T& value) noexcept
    {
        std::array<std::uint64_t, numWords> raw{};
        std::memcpy (raw.data(), &value, sizeof (T));

        for (size_t i = 0; i < numWords; ++i)
            words[i].store (raw[i], std::memory_order_relaxed);
    }

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);

    std::atomic<std::uint32_t> counter{ 0 };
    std::array<std::atomic<std::uint64_t>, numWords> words{};
};
} // namespace afw::dsp
