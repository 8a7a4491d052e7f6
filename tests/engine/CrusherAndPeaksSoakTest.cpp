/*
 * Drives the bitcrusher and the peaks filter bank one after the other over the same buffer while
 * their settings jump at random. Each round changes both hosts, fills the input and the detector,
 * processes in place, and then checks the samples that were processed. The generator has a fixed
 * seed and is shared by all the helpers, so adding or moving one random call changes the rounds
 * that follow.
 */
#include "engine/dsp/crusher/BitcrusherProcessor.h"
#include "engine/dsp/peaks/FiltersProcessor.h"
#include "support/AllocationCounter.h"
#include "support/UnitTestProcessor.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr int maximumBlock = 512;

// Moves a random handful of a section's parameters (and switches, and modulation
// assignments and source values) to random values.
template<typename Host>
void randomise (Host& host, juce::Random& random, const juce::StringArray& sliders, const juce::StringArray& switches,
                int firstDestination)
{
    // The random numbers are already normalised positions, so no range conversion is needed. One
    // slider may be drawn twice.
    for (int i = 0; i < 3; ++i)
    {
        auto* parameter = host.valueTreeState.getParameter (sliders[random.nextInt (sliders.size())]);
        parameter->setValueNotifyingHost (random.nextFloat());
    }

    if (random.nextInt (8) == 0)
        host.set (switches[random.nextInt (switches.size())], random.nextBool() ? 1.0f : 0.0f);

    // The source runs from -1 to 6: the seven source indices and one value below them. The
    // destination is the first one plus a list index, so the crusher uses 0 to 5 and the peaks 15
    // to 20.
    if (random.nextInt (16) == 0)
        host.assign (firstDestination + random.nextInt (sliders.size()), random.nextInt (8) - 1);

    for (auto& value : host.sources->values)
        if (random.nextInt (4) == 0)
            value = random.nextFloat();
}

// Noise at random levels (up to +12 dB over full scale), silence, and values near the
// smallest normal floats.
void fillInput (juce::AudioBuffer<float>& buffer, int n, juce::Random& random)
{
    // Of six equally likely kinds, 0 is silence, 1 is tiny values and the other four are noise.
    const auto kind = random.nextInt (6);
    const auto level = 4.0f * random.nextFloat();
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < n; ++i)
            buffer.setSample (c, i,
                              kind == 0   ? 0.0f
                              : kind == 1 ? (random.nextBool() ? 1.0e-36f : -1.0e-36f) * (1.0f + random.nextFloat())
                                          : level * (2.0f * random.nextFloat() - 1.0f));
}

::testing::AssertionResult allNormal (const juce::AudioBuffer<float>& buffer, int n)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < n; ++i)
        {
            const auto x = buffer.getSample (c, i);
            // Zero has a class of its own in fpclassify, so silence passes.
            if (!std::isfinite (x) || std::fpclassify (x) == FP_SUBNORMAL)
                return ::testing::AssertionFailure() << x << " at channel " << c << ", sample " << i;
        }
    return ::testing::AssertionSuccess();
}
} // namespace

// Fixed seed, many blocks, parameters moving every 32 samples: the output stays finite and
// free of subnormals, and processing allocates nothing.
TEST (CrusherAndPeaksSoak, RandomParametersGiveCleanOutputWithoutAllocating)
{
    tf::UnitTestProcessor<BitcrusherProcessor> crusher;
    tf::UnitTestProcessor<FiltersProcessor<float>> bank;
    crusher.prepareToPlay (48000.0, maximumBlock);
    bank.prepareToPlay (48000.0, maximumBlock);

    const juce::StringArray crusherSliders{ "bitcrushBit Depth", "bitcrushSample Rate", "bitcrushbitDynamic",
                                            "bitcrushMix",       "bitcrushbitLoFreq",   "bitcrushbitHiFreq" };
    const juce::StringArray bankSliders{ "peaksnumber",   "peaksGain", "peaksSpread",
                                         "peakspeakFreq", "peaksQ",    "peaksContrast" };

    juce::Random random (20261217);
    juce::AudioBuffer<float> buffer (2, maximumBlock), detector (2, maximumBlock);
    std::int64_t allocations = 0;

    for (int iteration = 0; iteration < 6000; ++iteration)
    {
        randomise (crusher, random, crusherSliders, { "bitcrushbitcrusherBypass" }, 0);
        randomise (bank, random, bankSliders, { "peakspeakOn", "peaksadaptiveQ", "peaksinvertContrast" }, 15);

        // About one block in ten has the full prepared size, the others 32 samples.
        const auto n = random.nextInt (10) == 0 ? maximumBlock : 32;
        fillInput (buffer, n, random);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (detector.getWritePointer (c), random.nextFloat(), n);

        // Covers the first n samples. What lies behind them in the buffer is left from earlier
        // rounds and is neither processed nor checked.
        auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t)n);
        {
            // The counter lives inside these braces, so parameter changes and test setup, which
            // may allocate, are not counted. The count has to be read before the closing brace.
            tf::AllocationCounter counter;
            crusher.startBlock (n);
            crusher.unit->process (juce::dsp::ProcessContextReplacing<float> (block),
                                   juce::dsp::AudioBlock<float> (detector).getSubBlock (0, (size_t)n));
            bank.startBlock (n);
            bank.unit->process (juce::dsp::ProcessContextReplacing<float> (block));
            allocations += counter.getCount();
        }

        ASSERT_TRUE (allNormal (buffer, n)) << "iteration " << iteration;
    }

    EXPECT_EQ (allocations, 0);
}
