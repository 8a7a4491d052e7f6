/*
 * Exercises a multichannel sample queue through pushes and reads of AudioBlocks that point at
 * plain vectors. The values are running numbers, so a lost, repeated or swapped sample shows up as
 * a wrong value. Two tests work on one thread, on wrapping and on overflow; the last runs one
 * writer against one reader.
 */
#include "afw_dsp/BufferFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>

namespace
{
using Fifo = afw::dsp::BufferFifo<float>;

// Returns how many samples per channel the queue took. Both vectors need the same length, because
// the block's length comes from `left` alone.
int push (Fifo& fifo, std::vector<float>& left, std::vector<float>& right)
{
    float* channels[] = { left.data(), right.data() };
    return fifo.pushSamples (juce::dsp::AudioBlock<const float> (channels, 2, left.size()));
}
} // namespace

// Pushes and reads of odd sizes walk the queue across its end many times; every value must
// come out once, in order, on its own channel.
TEST (BufferFifo, KeepsOrderAndChannelsAcrossTheWrap)
{
    Fifo fifo (2, 100);
    float next = 0.0f, expected = 0.0f;

    // Pushes take 13 to 19 values and reads ask for 15 to 23, so some reads want more than is
    // queued and return fewer. In all 797 values pass through the 100 places.
    for (int round = 0; round < 50; ++round)
    {
        std::vector<float> left ((size_t)(13 + round % 7)), right (left.size());
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = next;
            right[i] = -next;
            next += 1.0f;
        }
        ASSERT_EQ (push (fifo, left, right), (int)left.size());

        std::vector<float> outLeft ((size_t)(15 + round % 9), 1.0e9f), outRight (outLeft.size(), 1.0e9f);
        float* channels[] = { outLeft.data(), outRight.data() };
        juce::dsp::AudioBlock<float> block (channels, 2, outLeft.size());
        const auto read = fifo.readSamples (block);

        for (int i = 0; i < read; ++i)
        {
            ASSERT_EQ (outLeft[(size_t)i], expected);
            ASSERT_EQ (outRight[(size_t)i], -expected);
            expected += 1.0f;
        }
    }
    // What was pushed but not yet read must be exactly what the queue still reports.
    EXPECT_EQ ((float)fifo.getNumReady(), next - expected);
}

TEST (BufferFifo, OverflowKeepsWhatFitsAndShortReadsLeaveTheRest)
{
    Fifo fifo (1, 10); // holds 9 values
    std::vector<float> values (12);
    std::iota (values.begin(), values.end(), 1.0f);
    float* in = values.data();
    EXPECT_EQ (fifo.pushSamples (juce::dsp::AudioBlock<const float> (&in, 1, values.size())), 9);
    EXPECT_EQ (fifo.getFreeSpace(), 0);

    std::vector<float> out (12, -1.0f);
    float* outChannel = out.data();
    juce::dsp::AudioBlock<float> block (&outChannel, 1, out.size());
    EXPECT_EQ (fifo.readSamples (block), 9);
    EXPECT_EQ (out[8], 9.0f);
    EXPECT_EQ (out[9], -1.0f);

    EXPECT_EQ (fifo.addSilenceToFifo (4), 4);
    EXPECT_EQ (fifo.readSamples (block), 4);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[3], 0.0f);
    // The second read delivered four values, so the fifth is still the 5 of the first read: places
    // beyond the returned count stay untouched.
    EXPECT_EQ (out[4], 5.0f);
}

// One thread queues numbered whole blocks (dropping those that do not fit), another drains
// at its own pace: the reader must see every kept block complete and in order.
TEST (BufferFifoConcurrency, ReaderGetsWholeBlocksInOrder)
{
    // The highest number is 20000 * 64 - 1 = 1279999, below 2^24, so a float holds each one
    // exactly.
    constexpr int blockSize = 64;
    constexpr int numBlocks = 20000;
    Fifo fifo (1, 1000);
    std::atomic<bool> done{ false };

    std::thread writer (
        [&]
        {
            std::vector<float> block ((size_t)blockSize);
            float* channel = block.data();
            for (int b = 0; b < numBlocks; ++b)
            {
                for (int i = 0; i < blockSize; ++i)
                    block[(size_t)i] = (float)(b * blockSize + i);
                // Only this thread adds samples, so the free space can't shrink between the check
                // and the push, and a block goes in whole or not at all.
                if (fifo.getFreeSpace() >= blockSize)
                    fifo.pushSamples (juce::dsp::AudioBlock<const float> (&channel, 1, (size_t)blockSize));
                if (b % 64 == 0)
                    std::this_thread::yield();
            }
            done = true;
        });

    std::vector<float> out (100);
    float* channel = out.data();
    juce::dsp::AudioBlock<float> block (&channel, 1, out.size());
    long previous = -1, received = 0, faults = 0;

    // `done` is read before the fill level: once it is true all pushes are over, so an empty queue
    // really means the end.
    while (!done.load() || fifo.getNumReady() > 0)
    {
        const auto count = fifo.readSamples (block);
        for (int i = 0; i < count; ++i)
        {
            const auto value = (long)out[(size_t)i];
            // Within a block values follow on; a new block starts at a block boundary.
            const bool followsOn = value == previous + 1;
            // A gap is accepted only between whole blocks. If block 1 was dropped, 63 is followed
            // by 128: 128 and 63 + 1 are both multiples of 64.
            const bool startsBlock = value > previous && value % blockSize == 0 && (previous + 1) % blockSize == 0;
            faults += (followsOn || startsBlock) ? 0 : 1;
            previous = value;
        }
        received += count;
    }
    writer.join();

    EXPECT_EQ (faults, 0);
    EXPECT_EQ (received % blockSize, 0);
    EXPECT_GT (received, 0);
}
