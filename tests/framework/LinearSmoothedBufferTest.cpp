/*
 * Checks a linear ramp smoother sample by sample: ramp length at several rates, retargeting,
 * preparation, deferred snaps and moves within a container. Most tests prepare a buffer, set a
 * target and let the helper pull blocks, and since each fill advances the ramp, successive calls
 * continue one another. At 48 kHz a ramp is 960 steps, the number behind most expected indices.
 * End values are compared exactly because a ramp must land on its target, while points along the
 * way get a small tolerance.
 */
#include "afw_dsp/LinearSmoothedBuffer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using Buffer = afw::dsp::LinearSmoothedBuffer<float>;

juce::dsp::ProcessSpec makeSpec (double rate, juce::uint32 maxBlock = 1024, juce::uint32 channels = 1)
{
    // The default block of 1024 is also the storage size the container test expects to find after
    // growth.
    return { rate, maxBlock, channels };
}

// Fills the buffer block by block and returns channel 0 of every block in one vector.
std::vector<float> render (Buffer& buffer, int numSamples, int blockSize)
{
    std::vector<float> out;
    // The last block is cut to what remains: 1000 samples in blocks of 256 give 256, 256, 256 and
    // 232. The buffer must be prepared first, as an unprepared one returns a block without
    // channels to read.
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const auto n = (size_t)std::min (blockSize, numSamples - done);
        auto block = buffer.fillBlock (n);
        for (size_t i = 0; i < n; ++i)
            out.push_back (block.getSample (0, (int)i));
    }
    return out;
}
} // namespace

TEST (LinearSmoothedBuffer, RampLastsFloorOfTwentyMillisecondsAtEveryRate)
{
    struct Case
    {
        double rate;
        int steps;
    };
    // Only 11025 Hz tells rounding down from rounding to nearest or up: 0.02 * 11025 is 220.5, and
    // 220 is expected.
    for (auto c : { Case{ 44100.0, 882 }, Case{ 48000.0, 960 }, Case{ 88200.0, 1764 }, Case{ 96000.0, 1920 },
                    Case{ 22050.0, 441 }, Case{ 32000.0, 640 }, Case{ 11025.0, 220 } })
    {
        SCOPED_TRACE (c.rate);
        Buffer buffer;
        buffer.prepare (makeSpec (c.rate));
        EXPECT_EQ (buffer.rampLengthInSamples (c.rate), c.steps);

        buffer.setTarget (1.0f);
        const auto values = render (buffer, c.steps + 100, 256);
        // The first sample is already one step along, so a ramp of 882 steps reaches its target at
        // index 881 and is still below it at 880.
        EXPECT_LT (values[(size_t)c.steps - 2], 1.0f);
        EXPECT_EQ (values[(size_t)c.steps - 1], 1.0f);
        EXPECT_EQ (*std::min_element (values.begin() + c.steps, values.end()), 1.0f);
        EXPECT_NEAR (values[0], 1.0f / (float)c.steps, 1.0e-7f);
        EXPECT_FALSE (buffer.isSmoothing());
    }
}

TEST (LinearSmoothedBuffer, RampRisesEvenlyAndChannelsMatch)
{
    Buffer buffer;
    buffer.prepare (makeSpec (48000.0, 512, 2));
    buffer.setTarget (1.0f);

    auto block = buffer.fillBlock (512);
    ASSERT_EQ (block.getNumChannels(), 2u);
    ASSERT_EQ (block.getNumSamples(), 512u);
    for (int i = 0; i < 512; ++i)
    {
        EXPECT_NEAR (block.getSample (0, i), (float)(i + 1) / 960.0f, 1.0e-5f);
        EXPECT_EQ (block.getSample (1, i), block.getSample (0, i));
    }
}

// fillInto writes the caller's channel exactly as fillBlock writes its own: through a ramp, a retarget mid-ramp,
// its end inside a block and the settled value after it.
TEST (LinearSmoothedBuffer, FillIntoWritesTheSameValuesAsFillBlock)
{
    Buffer filled, written;
    for (auto* buffer : { &filled, &written })
    {
        buffer->prepare (makeSpec (44100.0, 512, 2));
        buffer->setTarget (0.3f);
    }

    std::vector<float> channel (512);
    // A zero here means no retarget. The ramp is 882 steps: the one to -0.7 has run 100 + 512 =
    // 612 samples when the block of 333 begins, so it ends 270 samples into it and the other 63
    // are settled.
    for (const auto& [blockSize, retarget] :
         { std::pair{ 512, 0.0f }, { 100, -0.7f }, { 512, 0.0f }, { 333, 0.0f }, { 1, 0.25f }, { 512, 0.0f } })
    {
        if (retarget != 0.0f)
        {
            filled.setTarget (retarget);
            written.setTarget (retarget);
        }

        const auto block = filled.fillBlock ((size_t)blockSize);
        written.fillInto (channel.data(), blockSize);
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (channel[(size_t)i], block.getSample (0, i)) << blockSize << " at " << i;
        EXPECT_EQ (written.isSmoothing(), filled.isSmoothing());
    }
}

TEST (LinearSmoothedBuffer, RetargetMidRampStartsAFullRampFromTheValueReached)
{
    Buffer buffer;
    buffer.prepare (makeSpec (48000.0));
    buffer.setTarget (1.0f);
    const auto first = render (buffer, 480, 480);
    const auto reached = first.back();
    EXPECT_NEAR (reached, 0.5f, 1.0e-5f);

    buffer.setTarget (0.0f);
    const auto second = render (buffer, 1000, 250);
    // The step is the reached value over 960, about 0.00052, so the new ramp takes the full length
    // and not the 480 samples the old one had left.
    EXPECT_NEAR (second[0], reached - reached / 960.0f, 1.0e-6f);
    EXPECT_GT (second[958], 0.0f);
    EXPECT_EQ (second[959], 0.0f);
    EXPECT_EQ (second[999], 0.0f);
}

TEST (LinearSmoothedBuffer, SameTargetNeitherRestartsNorStopsARamp)
{
    Buffer buffer;
    buffer.prepare (makeSpec (48000.0));
    buffer.setTarget (1.0f);
    render (buffer, 300, 300);

    buffer.setTarget (1.0f);
    const auto rest = render (buffer, 700, 700);
    // 300 samples were consumed before the repeated target, so index 658 here is sample 959 of the
    // ramp.
    EXPECT_LT (rest[658], 1.0f);
    EXPECT_EQ (rest[659], 1.0f); // sample 960 of the original ramp
}

TEST (LinearSmoothedBuffer, UnpreparedBufferJumpsAndYieldsNoChannels)
{
    Buffer buffer;
    // Without a preparation there is no ramp length yet, so the target becomes the current value
    // at once.
    buffer.setTarget (0.7f);
    EXPECT_FALSE (buffer.isSmoothing());
    EXPECT_EQ (buffer.smoothedValue.getCurrentValue(), 0.7f);

    auto block = buffer.fillBlock (64);
    EXPECT_EQ (block.getNumChannels(), 0u);

    // Once prepared, it ramps from where the jump left it.
    buffer.prepare (makeSpec (48000.0));
    buffer.setTarget (0.0f);
    EXPECT_NEAR (render (buffer, 1, 1)[0], 0.7f - 0.7f / 960.0f, 1.0e-6f);
}

TEST (LinearSmoothedBuffer, PreparingDuringARampEndsItAtItsTarget)
{
    Buffer buffer;
    buffer.prepare (makeSpec (48000.0));
    buffer.setTarget (1.0f);
    render (buffer, 100, 100);

    // About a tenth of the way up, a new rate and channel count arrive. The value goes straight to
    // the target 1, neither holding at 0.104 nor ramping on, in the added channel too.
    buffer.prepare (makeSpec (44100.0, 256, 2));
    EXPECT_FALSE (buffer.isSmoothing());
    auto block = buffer.fillBlock (256);
    EXPECT_EQ (block.getNumChannels(), 2u);
    for (size_t ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (block.getSample ((int)ch, i), 1.0f);
}

TEST (LinearSmoothedBuffer, SnapRequestTakesEffectOnlyWhenTheOwnerAppliesIt)
{
    Buffer buffer;
    buffer.prepare (makeSpec (48000.0));
    buffer.setTarget (1.0f);
    render (buffer, 480, 480);

    buffer.requestSnap (0.2f);
    buffer.requestSnap (0.3f); // the later request wins
    // A request alone leaves the half-finished ramp running; the value changes only in the apply
    // call.
    EXPECT_TRUE (buffer.isSmoothing());

    buffer.applyPendingSnap();
    EXPECT_FALSE (buffer.isSmoothing());
    for (auto v : render (buffer, 512, 512))
        ASSERT_EQ (v, 0.3f);

    // Applied once: a ramp started afterwards is not cut short by it.
    buffer.setTarget (0.9f);
    buffer.applyPendingSnap();
    EXPECT_TRUE (buffer.isSmoothing());
}

TEST (LinearSmoothedBuffer, AudioThreadOperationsDoNotAllocate)
{
    Buffer buffer;
    buffer.prepare (makeSpec (48000.0, 512, 2));

    // Counting starts after the preparation, which sizes the storage, so only the calls below are
    // measured.
    tf::AllocationCounter counter;
    buffer.setTarget (1.0f);
    buffer.fillBlock (512);
    buffer.requestSnap (0.5f);
    buffer.applyPendingSnap();
    buffer.fillBlock (512);
    EXPECT_EQ (counter.getCount(), 0);
}

TEST (LinearSmoothedBuffer, GrowsInAContainerWithItsRampAndPendingSnap)
{
    std::vector<Buffer> buffers (1);
    buffers[0].prepare (makeSpec (48000.0));
    buffers[0].setTarget (1.0f);
    render (buffers[0], 480, 480);
    buffers[0].requestSnap (0.25f);

    // Growing past the capacity relocates the element, so its ramp position, storage and unapplied
    // snap all have to travel with it.
    buffers.resize (8);
    EXPECT_TRUE (buffers[0].isSmoothing());
    EXPECT_EQ (buffers[0].buffer.getNumSamples(), 1024);
    buffers[0].applyPendingSnap();
    // A lost snap would show here as the ramp's next value, 481 / 960 or about 0.501.
    EXPECT_EQ (render (buffers[0], 1, 1)[0], 0.25f);
}
