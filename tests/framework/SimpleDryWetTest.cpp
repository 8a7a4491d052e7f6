/*
 * Checks a dry/wet mixer that works in two steps per block: pushDrySamples hands over the dry
 * signal, then mixWetSamples blends it into the wet block in place. An amount of 1 is fully wet
 * and 0 fully dry. The two-block form of mixWetSamples reads the amount per sample from the
 * caller, while the one-block form follows the mixer's own ramp towards its target. Because mixing
 * overwrites the wet buffer, tests that need the input afterwards copy it first.
 */
#include "afw_dsp/SimpleDryWet.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using DryWet = afw::dsp::SimpleDryWet<float>;

namespace
{
constexpr int maxBlock = 64;

// Two channels of distinct dry and wet material.
struct MixFixture
{
    MixFixture()
    {
        mixer.prepare ({ 48000.0, maxBlock, 2 });

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < maxBlock; ++i)
            {
                // Dry runs from 0.1 to 0.163 on channel 0 and from 0.2 to 0.263 on channel 1. Wet
                // starts at -0.5 and climbs by 0.01 or 0.02 a sample, and never equals dry at the
                // same index, so a swapped channel, shifted sample or reversed amount changes the
                // result.
                dry.setSample (ch, i, 0.1f * static_cast<float> (ch + 1) + 0.001f * static_cast<float> (i));
                wet.setSample (ch, i, -0.5f + 0.01f * static_cast<float> (i * (ch + 1)));
            }
        }
    }

    DryWet mixer;
    juce::AudioBuffer<float> dry{ 2, maxBlock }, wet{ 2, maxBlock };
};
} // namespace

TEST (SimpleDryWet, TwoBlockFormCrossFadesEverySample)
{
    // One channel of amount drives both channels; several channels drive their own.
    const std::vector<std::vector<float>> amountsPerChannel[]{
        { std::vector<float> (maxBlock, 1.0f) },
        { std::vector<float> (maxBlock, 0.0f) },
        { std::vector<float> (maxBlock, 0.25f) },
        { std::vector<float> (maxBlock, 0.8f), std::vector<float> (maxBlock, 0.3f) },
    };

    for (const auto& amounts : amountsPerChannel)
    {
        MixFixture fx;
        juce::AudioBuffer<float> amount (static_cast<int> (amounts.size()), maxBlock);

        for (int ch = 0; ch < amount.getNumChannels(); ++ch)
            amount.copyFrom (ch, 0, amounts[(size_t)ch].data(), maxBlock);

        // Taken before the mix, since the AudioBlock below refers to the memory of fx.wet and the
        // result lands there.
        const auto original = fx.wet;
        fx.mixer.pushDrySamples (juce::dsp::AudioBlock<float> (fx.dry));
        fx.mixer.mixWetSamples (juce::dsp::AudioBlock<float> (fx.wet), juce::dsp::AudioBlock<float> (amount));

        for (int ch = 0; ch < 2; ++ch)
        {
            // With one amount channel the index for channel 1 is min (1, 0) = 0, so both channels
            // expect the same amount; with two it is 1, giving 0.3. The first sample stands for
            // the whole channel because the amounts are constant.
            const auto a = amounts[std::min ((size_t)ch, amounts.size() - 1)].front();

            for (int i = 0; i < maxBlock; ++i)
            {
                // For amount 0.25 on channel 0, sample 0: 0.25 * -0.5 + 0.75 * 0.1 = -0.05.
                const auto mixed = a * original.getSample (ch, i) + (1.0f - a) * fx.dry.getSample (ch, i);
                ASSERT_NEAR (fx.wet.getSample (ch, i), mixed, 1.0e-6f) << "amount " << a << " channel " << ch;
            }
        }
    }
}

TEST (SimpleDryWet, MixesOnlyTheShorterOfBlockLengthAndAmount)
{
    MixFixture fx;
    const auto original = fx.wet;
    juce::AudioBuffer<float> amount (1, 40);
    amount.clear(); // all dry

    // The dry copy is 48 samples long; the amount 40: only 40 samples are mixed.
    fx.mixer.pushDrySamples (juce::dsp::AudioBlock<float> (fx.dry).getSubBlock (0, 48));
    fx.mixer.mixWetSamples (juce::dsp::AudioBlock<float> (fx.wet), juce::dsp::AudioBlock<float> (amount));

    // Channel 1 is read although the amount has a single channel. Samples 40 to 63 must keep their
    // wet value, including 40 to 47, for which dry material was pushed but no amount exists.
    for (int i = 0; i < maxBlock; ++i)
        EXPECT_EQ (fx.wet.getSample (1, i), i < 40 ? fx.dry.getSample (1, i) : original.getSample (1, i)) << i;

    // Nothing pushed yet: nothing is mixed.
    DryWet fresh;
    // Prepared, so that the absence of a push is the one reason for leaving the block alone.
    fresh.prepare ({ 48000.0, maxBlock, 2 });
    auto untouched = original;
    fresh.mixWetSamples (juce::dsp::AudioBlock<float> (untouched), juce::dsp::AudioBlock<float> (amount));
    EXPECT_EQ (untouched.getSample (0, 5), original.getSample (0, 5));
}

// The one-block form ramps its own amount linearly over the ramp time, landing exactly on
// the target, and holds it there.
TEST (SimpleDryWet, OneBlockFormRampsOverTheRampTime)
{
    constexpr double rate = 48000.0;
    constexpr int block = 64;
    constexpr int rampLength = 2400; // 0.05 s at 48 kHz

    DryWet mixer;
    mixer.setRampTime (0.05f);
    mixer.prepare ({ rate, block, 1 });
    // Settles the mix at 0 first, so the ramp to 1 starts from a known value and runs its full
    // length.
    mixer.setCurrentAndTargetMix (0.0f);
    mixer.setTargetMix (1.0f);
    EXPECT_TRUE (mixer.isMixRamping());

    juce::AudioBuffer<float> dry (1, block), wet (1, block);
    dry.clear();
    std::vector<float> amounts;

    // Stops after 40 blocks, or 2560 samples. The ramp ends at sample 2400, halfway through the
    // 38th block, so the change from ramping to holding inside a block is covered too.
    while (amounts.size() < rampLength + 2 * block)
    {
        // Refilled for each block because the previous mix overwrote it.
        for (int i = 0; i < block; ++i)
            wet.setSample (0, i, 1.0f); // wet 1, dry 0: the output is the amount itself

        mixer.pushDrySamples (juce::dsp::AudioBlock<float> (dry));
        mixer.mixWetSamples (juce::dsp::AudioBlock<float> (wet));
        amounts.insert (amounts.end(), wet.getReadPointer (0), wet.getReadPointer (0) + block);
    }

    // The first sample is already one step up, 1 / 2400 rather than 0, which puts the exact 1 at
    // index 2399. That last step is left to the exact check below.
    for (int i = 0; i < rampLength - 1; ++i)
        ASSERT_NEAR (amounts[(size_t)i], static_cast<float> (i + 1) / rampLength, 1.0e-4f) << i;

    EXPECT_EQ (amounts[rampLength - 1], 1.0f);
    EXPECT_EQ (amounts.back(), 1.0f);
    EXPECT_FALSE (mixer.isMixRamping());

    // Unprepared, a new target applies at once.
    DryWet unprepared;
    unprepared.setTargetMix (0.5f);
    EXPECT_FALSE (unprepared.isMixRamping());
    EXPECT_EQ (unprepared.getTargetMix(), 0.5f);
}

// Settled fully wet, the one-block form leaves the processed block bit for bit, even where the dry one is not finite.
TEST (SimpleDryWet, SettledFullyWetLeavesTheProcessedBlockAlone)
{
    DryWet mixer;
    // 0.001 s at 48 kHz is 48 samples, so the ramp ends inside the first block of 64 and the later
    // two run settled.
    mixer.setRampTime (0.001f);
    mixer.prepare ({ 48000.0, 64, 2 });
    mixer.setCurrentAndTargetMix (0.0f);
    mixer.setTargetMix (1.0f);

    juce::AudioBuffer<float> dry (2, 64), wet (2, 64);
    juce::Random random (3);
    for (int block = 0; block < 3; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
            {
                // Infinity times a dry gain of 0 is NaN, so a plain cross-fade would spoil sample
                // 5 even when fully wet.
                dry.setSample (ch, i, i == 5 ? std::numeric_limits<float>::infinity() : random.nextFloat());
                // Adding a positive zero to -0.0 gives +0.0, so sample 7 reveals a mix that still
                // adds a silenced dry signal.
                wet.setSample (ch, i, i == 7 ? -0.0f : random.nextFloat() - 0.5f);
            }
        juce::AudioBuffer<float> processed (wet);

        mixer.pushDrySamples (juce::dsp::AudioBlock<float> (dry));
        mixer.mixWetSamples (juce::dsp::AudioBlock<float> (wet));
        if (block == 0)
            continue;

        // Compares bytes because == treats -0.0 and 0.0 as equal.
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (std::memcmp (wet.getReadPointer (ch), processed.getReadPointer (ch), 64 * sizeof (float)), 0)
                << "block " << block;
    }
    EXPECT_FALSE (mixer.isMixRamping());
}

TEST (SimpleDryWet, RampLengthIsTheWholeNumberOfSamplesInTheRampTime)
{
    struct Case
    {
        double rate;
        float seconds;
        int steps;
    };

    // 0.02f sits a hair below 0.02: a plain floor would lose the last step.
    const Case cases[]{ { 44100.0, 0.02f, 882 },  { 48000.0, 0.02f, 960 },  { 44100.0, 0.05f, 2205 },
                        { 48000.0, 0.05f, 2400 }, { 96000.0, 0.05f, 4800 }, { 22050.0, 0.0f, 0 } };

    // At 44100 the product with 0.02f is about 881.99998, which has to count as 882. A ramp time
    // of 0 gives no steps.
    for (const auto& c : cases)
        EXPECT_EQ (DryWet::rampSteps (c.rate, c.seconds), c.steps) << c.rate << " " << c.seconds;
}

TEST (SimpleDryWet, MixingAllocatesNothing)
{
    MixFixture fx;
    juce::AudioBuffer<float> amount (1, maxBlock);
    amount.clear();

    // Created after the buffers, whose own allocations must not count. Setting the target and both
    // forms of mixing fall inside the counted span.
    tf::AllocationCounter counter;
    fx.mixer.setTargetMix (0.7f);
    fx.mixer.pushDrySamples (juce::dsp::AudioBlock<float> (fx.dry));
    fx.mixer.mixWetSamples (juce::dsp::AudioBlock<float> (fx.wet), juce::dsp::AudioBlock<float> (amount));
    fx.mixer.pushDrySamples (juce::dsp::AudioBlock<float> (fx.dry));
    fx.mixer.mixWetSamples (juce::dsp::AudioBlock<float> (fx.wet));
    EXPECT_EQ (counter.getCount(), 0);
}
