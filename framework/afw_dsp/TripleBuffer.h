#pragma once

#include <array>
#include <atomic>

namespace afw::dsp
{
// Hands the latest of a stream of records from one writer thread to one reader thread. Each
// side owns one of three slots and swaps it with the spare one in a single atomic exchange,
// so neither ever waits, neither ever touches a slot the other is using, and the reader always
// holds a whole record: the newest one published, or the one it had. Records are assigned,
// never built, so a record whose members keep their sizes costs no allocation on either side.
template<typename T>
class TripleBuffer
{
public:
    explicit TripleBuffer (const T& initialValue)
        : slots{ initialValue, initialValue, initialValue }
    {
    }

    TripleBuffer (const TripleBuffer&) = delete;
    TripleBuffer& operator= (const TripleBuffer&) = delete;

    // Writer: the slot to fill before publish(). It holds an older record.
    T& getWriteSlot() noexcept { return slots[(size_t)writeIndex]; }

    // Writer: makes the filled slot the newest record and takes the spare slot for the next one.
    void publish() noexcept
    {
        writeIndex = spare.exchange (writeIndex | freshFlag, std::memory_order_acq_rel) & indexMask;
    }

    // Reader: the newest published record, valid until the reader's next call.
    const T& read() noexcept
    {
        if ((spare.load (std::memory_order_relaxed) & freshFlag) != 0)
            readIndex = spare.exchange (readIndex, std::memory_order_acq_rel) & indexMask;

        return slots[(size_t)readIndex];
    }

private:
    static constexpr int indexMask = 3;
    static constexpr int freshFlag = 4;

    std::array<T, 3> slots;
    int writeIndex = 0;
    int readIndex = 1;
    std::atomic<int> spare{ 2 };
};
} // namespace afw::dsp
