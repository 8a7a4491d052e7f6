/*
 * Checks a sample-and-hold stage at two levels. The plain tests build one with a known period and
 * glide, push short signals through it in blocks and compare the output. The fixture tests run it
 * inside a modulator processor, where parameters, tempo and transport drive its clock. There a
 * change is read back from the stage's fields only after another generate or render call has
 * passed it on.
 */
#include "afw_dsp/SampleAndHold.h"
#include "ModulatorTestSetup.h"
#include "afw_synth/LfoProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace modulator_test;

// Runs the stage over channel-wise inputs in blocks of blockSize and returns the outputs.
std::vector<std::vector<float>> run (afw::dsp::SampleAndHold<float>& hold, std::vector<std::vector<float>> channels,
                                     size_t blockSize)
{
    // The first channel sets the length for all, so there must be at least one channel and none
    // may be shorter.
    const auto numSamples = channels.front().size();
    std::vector<float*> pointers;
    for (auto& channel : channels)
        pointers.push_back (channel.data());

    for (size_t start = 0; start < numSamples; start += blockSize)
    {
        // The last block is cut to what remains: 14 samples in blocks of 5 run as 5, 5 and 4.
        juce::dsp::AudioBlock<float> block (pointers.data(), pointers.size(), start,
                                            juce::jmin (blockSize, numSamples - start));
        hold.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    return channels;
}

afw::dsp::SampleAndHold<float> preparedHold (int periodSamples, float glide, juce::uint32 numChannels)
{
    afw::dsp::SampleAndHold<float> hold;
    // Blocks given to run must not exceed the 64 samples announced here.
    hold.prepare ({ 48000.0, 64, numChannels });
    hold.periodSamples = periodSamples;
    // Set apart from periodSamples, so a test can pair a long glide with a clock of any speed.
    hold.periodSeconds = 0.25f;
    hold.setGlide (glide);
    return hold;
}

struct SampleAndHoldFixture : ::testing::Test
{
    SampleAndHoldFixture()
        : processor (Modulators{ { entry<afw::synth::LfoDescriptor> (1) }, 1 })
    {
        processor.prepareToPlay (48000.0, 480);
        processor.set ("s&hToggle00", 1.0f);
    }

    afw::dsp::SampleAndHold<float>& hold() { return processor.modulations->sampleAndHolds[0][0]->hold; }

    Processor processor;
};
} // namespace

TEST (SampleAndHold, TakesAfterPeriodPlusOneThenEveryPeriodPlusTwoAcrossBlocks)
{
    auto hold = preparedHold (2, 0.0f, 1);
    std::vector<float> ramp;
    for (int i = 0; i < 14; ++i)
        ramp.push_back ((float)(i + 1));

    const auto out = run (hold, { ramp }, 5)[0];
    // With period 2 the first take is at index 3 (value 4), then every 4 samples at 7 and 11,
    // although blocks end after indices 4 and 9.
    const std::vector<float> expected{ 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12 };
    EXPECT_EQ (out, expected);

    hold.restart(); // counting restarts and the held value drops to 0
    EXPECT_EQ (run (hold, { ramp }, 14)[0], expected);
}

TEST (SampleAndHold, HoldsTheLastChannelAndOutputsMagnitudes)
{
    auto hold = preparedHold (0, 0.0f, 2);
    // A take at sample 1: each channel passes its own input, then both hold the last channel's.
    const auto out = run (hold, { { 0.0f, 0.2f, 0.0f }, { 0.0f, 0.6f, 0.0f } }, 3);
    EXPECT_FLOAT_EQ (out[0][1], 0.2f);
    EXPECT_FLOAT_EQ (out[1][1], 0.6f);
    EXPECT_FLOAT_EQ (out[0][2], 0.6f);
    EXPECT_FLOAT_EQ (out[1][2], 0.6f);

    auto negative = preparedHold (0, 0.0f, 1);
    EXPECT_FLOAT_EQ (run (negative, { { 0.0f, -0.8f, 0.0f } }, 3)[0][2], 0.8f);
}

TEST (SampleAndHold, GlideApproachesTheHeldValueOverItsShareOfThePeriod)
{
    // Glide 0.5 of a 0.25 s period: 125 ms, i.e. 6000 samples.
    auto hold = preparedHold (0, 0.5f, 1);
    const auto out = run (hold, { std::vector<float> (12000, 1.0f) }, 64)[0];
    EXPECT_LT (out[1], 0.01f);
    EXPECT_GT (out[3000], 0.9f);
    // A straight line would be near 0.5 halfway, so these bounds demand a curve that rises fast
    // and then flattens.
    EXPECT_LT (out[3000], 0.99f);
    EXPECT_GT (out[6001], 0.99f);
}

TEST_F (SampleAndHoldFixture, ClockPeriodsFromRateOrTempo)
{
    processor.set ("sampleAndHoldSync0", 0.0f);
    processor.set ("sampleAndHoldClockRate0", 10.0f);
    processor.generate (480);
    EXPECT_FLOAT_EQ (hold().periodSeconds, 0.1f);
    EXPECT_EQ (hold().periodSamples, 4800);

    processor.bpm = 120.0;
    processor.set ("sampleAndHoldSync0", 1.0f);
    processor.set ("sampleAndHoldClockRateSync0", 10.0f); // "1/8": half a quarter note
    processor.generate (480);
    EXPECT_FLOAT_EQ (hold().periodSeconds, 0.25f);
    // At 120 bpm a quarter note lasts 0.5 s, so half of one is 0.25 s, or 12000 samples at 48 kHz.
    EXPECT_EQ (hold().periodSamples, 12000);

    processor.set ("glide0", 0.5f);
    processor.generate (480);
    EXPECT_FLOAT_EQ (hold().glide, 0.5f);
}

TEST_F (SampleAndHoldFixture, WithoutTempoTheClockStandsAndATempoRestartsIt)
{
    // Sync is on by default and the host has reported no tempo: the period has no sample count.
    const auto values = processor.render (0, 50, 480);
    for (auto v : values)
        ASSERT_EQ (v, values.front());
    // Infinity equals itself and would pass the loop above.
    EXPECT_TRUE (std::isfinite (values.front()));

    processor.bpm = 120.0;
    processor.generate (480); // the tempo changed in this block: still no clock
    EXPECT_GT (hold().periodSamples, 1000000);
    processor.generate (480);
    EXPECT_EQ (hold().periodSamples, 12000);
}

TEST_F (SampleAndHoldFixture, TransportStartRestartsTheClock)
{
    processor.set ("sampleAndHoldSync0", 0.0f);
    processor.render (0, 3, 480);
    EXPECT_GT (hold().sampleCounter, 0);

    processor.isPlaying = true;
    // A block of no samples lets the restart show before the counter can advance again.
    processor.generate (0);
    EXPECT_EQ (hold().sampleCounter, 0);
    EXPECT_EQ (hold().heldValue, 0.0f);
}
