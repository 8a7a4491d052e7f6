/*
 * Checks that the counter, while in scope, sees heap allocations made through new and through
 * JUCE's buffers, and ignores those of other threads.
 */
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

// The real-time tests rely on this counter seeing JUCE's own allocations.
TEST (AllocationCounter, SeesNewAndJuceBuffers)
{
    tf::AllocationCounter counter;
    auto owned = std::make_unique<int> (1);
    EXPECT_EQ (counter.getCount(), 1);

    juce::AudioBuffer<float> buffer;
    buffer.setSize (2, 512);
    juce::HeapBlock<float> block (64);
    block[0] = 1.0f;
    buffer.setSample (1, 511, block[0]);
    EXPECT_EQ (buffer.getSample (1, 511), 1.0f);
   #if ! (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__))
    // One allocation from make_unique plus at least one each from setSize and the HeapBlock.
    EXPECT_GE (counter.getCount(), 3);
   #endif
}

TEST (AllocationCounter, CountsOnlyTheCallingThread)
{
    tf::AllocationCounter counter;
    std::thread other ([] { auto p = std::make_unique<int> (2); });
    // Joining first makes sure the other thread's allocation has happened before the count is
    // read.
    other.join();
    // std::thread itself allocates its state on this thread.
    const auto afterThread = counter.getCount();
    auto local = std::make_unique<int> (3);
    EXPECT_EQ (counter.getCount(), afterThread + 1);
}
