/*
 * Drives a modulation manager through a whole test processor and compares what reaches a parameter
 * with values worked out by hand or by a reference formula. Parameters choose the assignments,
 * runBlock carries them into the manager's matrix, and the reads that follow give the modulated
 * values, so the usual order is set, run, read. The mirror gives modulated reads and plainMirror
 * the parameter's own values; reads move the ramps, so tests that compare the two read both by the
 * same lengths. The processor starts in replace mode, and tests of the additive mode clear
 * replaceMode first. The last tests work on the assignation manager and the matrix directly.
 */
#include "afw_synth/ModulationManager.h"
#include "ModulationTestSetup.h"
#include "afw_parameters/FrequencyRange.h"
#include "afw_synth/MappingMatrixAssignationManager.h"
#include "afw_synth/ModulationMatrixWithParameters.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace modulation_test;
using afw::synth::ModulationManager;

namespace
{
// Serves as both the prepared block size and the length of a normal run, so a span read after
// runBlock must end at or before sample 64.
constexpr int blockLength = 64;

// A block of the given values on every channel, owned by the fixture's buffer.
struct ParameterBlock
{
    // The number of values sets the block's length, so a one-element list makes a one-sample
    // block.
    ParameterBlock (int numChannels, std::vector<float> values)
        : buffer (numChannels, static_cast<int> (values.size()))
    {
        for (int channel = 0; channel < numChannels; ++channel)
            for (size_t i = 0; i < values.size(); ++i)
                buffer.setSample (channel, static_cast<int> (i), values[i]);
    }

    // The block only refers to the buffer: the ParameterBlock must outlive it, and what the
    // manager writes through the block can be read back from the buffer.
    juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }

    juce::AudioBuffer<float> buffer;
};

// For slot destinations, which are properties of a child of the state tree. Pumping the message
// here means that a runBlock straight after the call already works with the new value.
void setNonAudioValue (Processor& processor, const juce::String& name, const juce::var& value)
{
    processor.valueTreeState.state.getChildWithName ("NonAudioParameters").setProperty (name, value, nullptr);
    // The value reaches its manager in a posted message.
    EXPECT_TRUE (tf::pumpPostedMessages());
}

// Collects the meter levels of destinations 0 to numDestinations - 1. Call it after runBlock,
// which is what feeds the meters.
std::vector<float> levels (Processor& processor, int numDestinations)
{
    std::vector<float> values;
    for (int d = 0; d < numDestinations; ++d)
        values.push_back (processor.meterLevel (d));
    return values;
}
} // namespace

TEST (ModulationManager, ReplaceModeSweepsTheSourceFromMinToMaxThenClamps)
{
    // The expected amount is source * (max - min) + min. For the fourth case that is 1.5 * 0.6 +
    // 0.2 = 1.1, for the last -1 * 0.6 + 0.4 = -0.2; both leave 0 .. 1 and so exercise the clamp.
    struct Case
    {
        float source, min, max, expectedModulation;
    };

    // min above max inverts the direction; the generated value is not clamped, the parameter value is.
    for (const auto& c :
         { Case{ 0.5f, 0.2f, 0.8f, 0.5f }, Case{ 0.0f, 0.8f, 0.2f, 0.8f }, Case{ 1.0f, 0.8f, 0.2f, 0.2f },
           Case{ 1.5f, 0.2f, 0.8f, 1.1f }, Case{ -1.0f, 0.4f, 1.0f, -0.2f } })
    {
        SCOPED_TRACE (testing::Message() << "source " << c.source << ", min " << c.min << ", max " << c.max);
        // A new processor for each case keeps assignments and ramps of the previous case out of
        // the result.
        Processor processor;
        processor.sources->values[2] = c.source;
        // The assignment parameter counts from 1, with 0 for no source, so 3 selects source 2,
        // whose value was set above.
        processor.set ("assignationAssign0", 3.0f);
        processor.set ("assignationMin0", c.min);
        processor.set ("assignationMax0", c.max);
        processor.prepareToPlay (48000.0, blockLength);
        processor.runBlock (blockLength);

        const auto modulation = channel0 (processor.modulationManager.generateModulation (0, blockLength, 0));
        EXPECT_NEAR (modulation.front(), c.expectedModulation, 1.0e-6f);
        EXPECT_NEAR (modulation.back(), c.expectedModulation, 1.0e-6f);

        const auto& range = processor.section.sliders[destinations::cutoff].range;
        // The clamp comes before the conversion to the range: an amount of 1.1 gives the top of
        // the range and -0.2 the bottom. The tolerance below grows with the expected value,
        // because float rounding does too.
        const auto expected = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, c.expectedModulation));
        for (const auto value : channel0 (processor.mirror.getModulated (destinations::cutoff, blockLength, 0)))
            ASSERT_NEAR (value, expected, expected * 1.0e-5f);
    }
}

TEST (ModulationManager, ReplaceModeFeedsEveryMeterAndLeavesUnassignedDestinationsAlone)
{
    Processor processor (ModulationSetup{ 1, 7, 3, false });
    processor.set ("assignationAssign1", 6.0f); // source 5: 0.5
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength);

    EXPECT_TRUE (processor.modulationManager.isModulated (1));
    EXPECT_FALSE (processor.modulationManager.isModulated (0));

    for (const auto value : channel0 (processor.modulationManager.generateModulation (0, blockLength, 0)))
        ASSERT_EQ (value, 0.0f);

    // A marker value that the sources do not produce. When the manager returns false it must leave
    // the block as it was, so the caller can go on using the parameter's own values.
    ParameterBlock parameter (2, std::vector<float> (blockLength, 123.0f));
    auto block = parameter.block();
    EXPECT_FALSE (
        processor.modulationManager.modulateSmoothParameter (block, 0, 0, processor.section.sliders[0].range));
    EXPECT_EQ (parameter.buffer.getMagnitude (0, blockLength), 123.0f);

    // An unassigned destination meters 0.5: no modulation on the meters' 0 .. 1 scale.
    const auto meters = levels (processor, 3);
    // A meter shows (modulation + 1) / 2. Source 5 at 0.5 therefore reads 0.75 on destination 1,
    // while the two unassigned destinations have 0 and read 0.5.
    EXPECT_NEAR (meters[0], 0.5f, 1.0e-6f);
    EXPECT_NEAR (meters[1], 0.75f, 1.0e-6f);
    EXPECT_NEAR (meters[2], 0.5f, 1.0e-6f);
}

TEST (ModulationManager, AnAssignmentClearedDuringABlockLeavesTheParameterItsOwnValues)
{
    Processor processor;
    processor.set ("assignationAssign0", 4.0f);
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength); // the matrix now holds the assignment

    // Automation clears it while the block runs, before the destination is read.
    processor.set ("assignationAssign0", 0.0f);
    const auto values = channel0 (processor.mirror.getModulated (destinations::cutoff, blockLength, 0));
    // Each mirror is read once and by the same length, so their ramps stand at the same place and
    // the values can be compared exactly.
    EXPECT_EQ (values, channel0 (processor.plainMirror.getModulated (destinations::cutoff, blockLength, 0)));
}

TEST (ModulationManager, ReplacedValuesAreTheClampedSweepSampleForSampleOnEveryChannel)
{
    Processor processor (ModulationSetup{ 1, 7, 3, false });
    for (const auto* id : { "assignationAssign0", "assignationAssign1", "assignationAssign2" })
        processor.set (id, 2.0f);            // source 1
    processor.set ("assignationMin1", 0.8f); // inverted on the 0 .. 1 range
    processor.set ("assignationMax1", 0.2f);
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength);

    // Values inside, below and above the sweep, and the faults a modulator could produce (NaN gives the bottom).
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The block refers to the modulator's own storage, so writing to it replaces the source's
    // output. This has to follow runBlock, which would fill the storage again.
    auto source = processor.sources->getModulationBlock (1, blockLength, 0);
    for (int i = 0; i < blockLength; ++i)
    {
        // Eleven values, interrupted at each thirteenth sample by i / 64 (sample 12 holds 0.1875),
        // so the special values do not keep to fixed positions within the four-sample steps.
        const float pattern[] = { 0.5f, -0.25f, 1.75f, nan, 0.1f, inf, -inf, 0.9f, 1.0f, 0.0f, 0.33f };
        source.setSample (0, i, i % 13 == 12 ? (float)i / blockLength : pattern[i % 11]);
    }

    // Reference for the exact comparisons below, so the order of the float operations matters. The
    // test swept >= 0 is false for NaN, which sends NaN to 0; a plain jlimit would let it through.
    // On destination 1, swept from 0.8 to 0.2, a source of 1.75 gives 1.75 * -0.6 + 0.8 = -0.25
    // and clamps to 0, and plus infinity also ends at the bottom.
    const auto expected = [&] (int destination, float amount)
    {
        auto& assignations = *processor.modulationManager.assignationManager;
        const auto min = assignations.getMin (destination);
        const auto swept = amount * (assignations.getMax (destination) - min) + min;
        return processor.section.sliders[(size_t)destination].range.convertFrom0to1 (
            swept >= 0.0f ? (swept <= 1.0f ? swept : 1.0f) : 0.0f);
    };

    // Spans of every length around the four-sample steps, from several starts; each read moves the ramps on.
    for (const auto slider : { destinations::cutoff, destinations::level, destinations::amount })
        for (const auto start : { 0, 3, 17 })
            for (const auto length : { 1, 2, 4, 5, 11, blockLength - 17 })
            {
                // Lengths 1 and 2 are shorter than a four-sample step, 4 is exactly one, and 5, 11
                // and 47 leave a remainder. The longest span from start 17 ends at sample 64, the
                // end of the block.
                SCOPED_TRACE (testing::Message()
                              << "destination " << (int)slider << ", " << length << " from " << start);
                const auto block = processor.mirror.getModulated (slider, (size_t)length, start);
                ASSERT_EQ (block.getNumSamples(), (size_t)length);
                // The start offset applies to the source only: sample i of the returned block
                // belongs to source sample start + i. Both channels are compared with source
                // channel 0, since this setup does not modulate channels separately.
                for (int i = 0; i < length; ++i)
                    for (int channel = 0; channel < 2; ++channel)
                        ASSERT_EQ (block.getSample (channel, i),
                                   expected ((int)slider, source.getSample (0, start + i)))
                            << "sample " << i << ", channel " << channel;

                // This read takes no start sample, so it answers for source sample 0 whatever
                // start the loop is at.
                EXPECT_EQ (processor.mirror.getFirstModulated (slider, (size_t)length),
                           expected ((int)slider, source.getSample (0, 0)));
            }

    // Ranges of other shapes through the manager itself: a frequency range (exponential) and a symmetric skew.
    const auto frequency = afw::parameters::makeFrequencyRange (20.0f, 22000.0f);
    // With a symmetric skew the curve bends away from the centre on both sides, so 0.5 converts to
    // 0 and the two halves mirror each other.
    const juce::NormalisableRange<float> symmetric (-10.0f, 10.0f, 0.0f, 0.4f, true);
    for (const auto* range : { &frequency, &symmetric })
    {
        ParameterBlock parameter (2, std::vector<float> (blockLength, 0.0f));
        auto block = parameter.block();
        // Destination 1 is used here, so the inverted sweep from 0.8 to 0.2 passes through these
        // curves as well.
        ASSERT_TRUE (processor.modulationManager.replaceSmoothParameter (block, 0, 1, *range));
        for (int i = 0; i < blockLength; ++i)
        {
            auto& assignations = *processor.modulationManager.assignationManager;
            const auto min = assignations.getMin (1);
            const auto swept = source.getSample (0, i) * (assignations.getMax (1) - min) + min;
            const auto value = range->convertFrom0to1 (swept >= 0.0f ? (swept <= 1.0f ? swept : 1.0f) : 0.0f);
            ASSERT_EQ (block.getSample (0, i), value) << "sample " << i;
            ASSERT_EQ (block.getSample (1, i), value) << "sample " << i;
        }
    }
}

// A control-rate read only promises exact values at the first and last sample of each span. The
// full read of the same samples serves as the reference, so the test makes no claim about the
// samples in between.
TEST (ModulationManager, ControlRateReadsGiveTheFullReadsValuesAtTheEndsOfEverySpan)
{
    const auto frequency = afw::parameters::makeFrequencyRange (20.0f, 22000.0f);
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto multiChannel : { false, true })
    {
        SCOPED_TRACE (multiChannel ? "separate channels" : "one channel");
        Processor processor (ModulationSetup{ 1, 7, 3, multiChannel });
        processor.set ("assignationAssign0", 2.0f); // source 1; destination 2 stays unassigned
        processor.set ("assignationAssign1", 2.0f);
        processor.set ("assignationMin1", 0.8f);
        processor.set ("assignationMax1", 0.1f);
        processor.prepareToPlay (48000.0, blockLength);
        processor.runBlock (blockLength);

        auto source = processor.sources->getModulationBlock (1, blockLength, 0);
        for (size_t channel = 0; channel < source.getNumChannels(); ++channel)
            for (int i = 0; i < blockLength; ++i)
            {
                // The second channel starts one step later in the pattern, so mixed-up channels
                // show. The small slope tells repeats apart: channel 0 has 0.5 at sample 0 and
                // 0.509 at sample 9.
                const float pattern[] = { 0.5f, -0.25f, 1.75f, nan, 0.1f, 0.9f, 1.0f, 0.0f, 0.33f };
                source.setSample ((int)channel, i, pattern[(i + (int)channel) % 9] + 0.001f * (float)i);
            }

        // Straight, skewed and exponential conversions, spans cut short by the block's end, single samples.
        auto& manager = processor.modulationManager;
        const juce::NormalisableRange<float>* ranges[] = { &processor.section.sliders[0].range,
                                                           &processor.section.sliders[1].range, &frequency };
        for (const auto* range : ranges)
            for (const auto interval : { (size_t)16, (size_t)5 })
                for (const auto start : { 0, 3 })
                    for (const auto length : { 1, 15, 16, 17, 40 })
                    {
                        SCOPED_TRACE (testing::Message() << "interval " << interval << ", " << length << " from "
                                                         << start << ", range from " << range->start);
                        // Filled with NaN so that an end sample left unwritten fails the
                        // comparison, as NaN is not equal even to itself. NaN in the source does
                        // not disturb this, because the manager turns it into the bottom of the
                        // sweep.
                        ParameterBlock whole (2, std::vector<float> ((size_t)length, nan));
                        ParameterBlock spans (2, std::vector<float> ((size_t)length, nan));
                        auto wholeBlock = whole.block(), spansBlock = spans.block();
                        ASSERT_TRUE (manager.replaceSmoothParameter (wholeBlock, start, 1, *range));
                        ASSERT_TRUE (manager.replaceSmoothParameterSpans (spansBlock, start, 1, *range, interval));

                        // For length 40 and interval 16 the spans start at 0, 16 and 32, and the
                        // samples compared are 0, 15, 16, 31, 32 and 39. For length 17 the last
                        // span is the single sample 16, which is both its first and its last.
                        for (size_t first = 0; first < (size_t)length; first += interval)
                            for (const auto i : { first, juce::jmin (first + interval, (size_t)length) - 1 })
                                for (size_t channel = 0; channel < 2; ++channel)
                                    ASSERT_EQ (spansBlock.getSample ((int)channel, (int)i),
                                               wholeBlock.getSample ((int)channel, (int)i))
                                        << "sample " << i << ", channel " << channel;
                    }

        // Through the mirror, while the parameters ramp: the ramps move on as plain reads move them, and an
        // unassigned destination reads its own values in full.
        processor.set ("level", 0.9f);
        processor.set ("amount", 0.7f);
        for (const auto length : { 40, 64, 7 })
        {
            SCOPED_TRACE (length);
            processor.runBlock (blockLength);
            // The returned values do not matter here, only how far the read moves the ramp. It
            // must advance by the whole length, as the plain read on the next line does, or the
            // parameter would jump once its assignment is cleared.
            processor.mirror.getControlModulated (destinations::level, (size_t)length, 0, 16);
            processor.plainMirror.getModulated (destinations::level, (size_t)length, 0);
            EXPECT_EQ (processor.mirror.sliderBuffers[destinations::level].smoothedValue.getCurrentValue(),
                       processor.plainMirror.sliderBuffers[destinations::level].smoothedValue.getCurrentValue());

            // Destination 2 has no source, so there is nothing to thin out: the control-rate read
            // has to match the ramp at each sample, not just at the ends of the spans.
            const auto own = channel0 (processor.plainMirror.getModulated (destinations::amount, (size_t)length, 0));
            EXPECT_EQ (channel0 (processor.mirror.getControlModulated (destinations::amount, (size_t)length, 0, 16)),
                       own);
        }
    }
}

TEST (ModulationManager, ReplacedReadsMoveTheParameterRampAsPlainReadsDo)
{
    // Longer than the other tests' blocks, so that one read can cover a large part of the ramp.
    constexpr int longBlock = 512;
    Processor processor (ModulationSetup{ 1, 7, 2, false });
    processor.set ("assignationAssign1", 3.0f); // source 2: 0.2
    processor.prepareToPlay (48000.0, longBlock);

    // A ramp of 960 samples, read in spans that start inside it, cross its end and follow it, whole or by the start.
    processor.set ("level", 0.9f);
    // The reads reach samples 64, 164, 676 and 976, so the fourth crosses the ramp's end at 960
    // and the last two lie behind it.
    for (const auto length : { 64, 100, 512, 300, 64, 1 })
    {
        SCOPED_TRACE (length);
        processor.runBlock (longBlock);
        if (length == 100)
        {
            // Reads a single value but still has to move the ramp by the full 100 samples. The
            // result is exactly 0.2, because the sweep from 0 to 1 and the 0 .. 1 range both leave
            // the source's value unchanged.
            EXPECT_EQ (processor.mirror.getFirstModulated (destinations::level, (size_t)length), 0.2f);
            processor.plainMirror.getFirstModulated (destinations::level, (size_t)length);
        }
        else
        {
            EXPECT_EQ (processor.mirror.getModulated (destinations::level, (size_t)length, 0).getSample (1, 0), 0.2f);
            processor.plainMirror.getModulated (destinations::level, (size_t)length, 0);
        }
        EXPECT_EQ (processor.mirror.sliderBuffers[destinations::level].smoothedValue.getCurrentValue(),
                   processor.plainMirror.sliderBuffers[destinations::level].smoothedValue.getCurrentValue());
    }

    // Once the assignment is gone, the parameter's own values are back where its ramp has got to.
    processor.set ("level", 0.1f);
    // Starts the way back to 0.1 and reads 32 samples of it while still assigned. The next read of
    // 512 then ends at sample 544, well inside the 960 of the ramp.
    processor.runBlock (longBlock);
    processor.mirror.getModulated (destinations::level, 32, 0);
    processor.plainMirror.getModulated (destinations::level, 32, 0);
    processor.set ("assignationAssign1", 0.0f);
    processor.runBlock (longBlock);
    const auto own = channel0 (processor.plainMirror.getModulated (destinations::level, longBlock, 0));
    // Guards the comparison below: with a finished ramp both sides would be constant and a wrong
    // ramp position would go unnoticed.
    EXPECT_NE (own.front(), own.back()); // still ramping
    EXPECT_EQ (channel0 (processor.mirror.getModulated (destinations::level, longBlock, 0)), own);
}

TEST (ModulationManager, RegularModeAddsTheUnipolarSourceOnTheNormalisedScale)
{
    Processor processor (ModulationSetup{ 1, 7, 3, false });
    processor.replaceMode = false;
    processor.set ("assignationAssign1", 4.0f); // source 3: 0.3, unipolar: 0.65
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength);

    auto& manager = processor.modulationManager;
    EXPECT_TRUE (manager.isModulated (1));
    EXPECT_FALSE (manager.isModulated (0));
    // The unipolar form is 0.5 * source + 0.5, here 0.5 * 0.3 + 0.5 = 0.65.
    EXPECT_NEAR (channel0 (manager.generateModulation (1, blockLength, 0)).back(), 0.65f, 1.0e-6f);

    // Only destinations a source lists are metered; the others keep their level.
    EXPECT_EQ (levels (processor, 3), (std::vector<float>{ 0.0f, (0.65f + 1.0f) * 0.5f, 0.0f }));

    const auto& range = processor.section.sliders[destinations::level].range; // 0 .. 1
    struct Case
    {
        const char* name;
        std::vector<float> parameter, expected;
    };
    // A steady parameter starts every sample from its first value; a ramping one adds per sample. Sums clamp at 1.
    for (const auto& c :
         { Case{ "steady", { 0.1f, 0.1f, 0.1f }, { 0.75f, 0.75f, 0.75f } },
           Case{ "ramping", { 0.1f, 0.2f, 0.5f }, { 0.75f, 0.85f, 1.0f } }, Case{ "one sample", { 0.3f }, { 0.95f } } })
    {
        SCOPED_TRACE (c.name);
        // Built anew for each case, since the manager adds the modulation to the block in place
        // and a second pass would add it twice.
        ParameterBlock parameter (2, c.parameter);
        auto block = parameter.block();
        // On the 0 .. 1 range plain and normalised values are the same, so the sums can be checked
        // directly: 0.1 + 0.65 = 0.75, and 0.5 + 0.65 = 1.15, which clamps to 1.
        ASSERT_TRUE (manager.modulateSmoothParameter (block, 0, 1, range));

        for (int channel = 0; channel < 2; ++channel) // the first channel is copied into the second
            for (size_t i = 0; i < c.expected.size(); ++i)
                EXPECT_NEAR (block.getSample (channel, static_cast<int> (i)), c.expected[i], 1.0e-6f);
    }
}

TEST (ModulationManager, ModulatesChannelsSeparatelyOnlyWhenConfigured)
{
    for (const auto multiChannel : { false, true })
    {
        SCOPED_TRACE (multiChannel ? "multi-channel" : "first channel");
        Processor processor (ModulationSetup{ 1, 7, 2, multiChannel });
        processor.sources->channelStep = 0.25f;
        processor.set ("assignationAssign1", 3.0f); // source 2: 0.2, 0.45 on the second channel
        processor.prepareToPlay (48000.0, blockLength);
        processor.runBlock (blockLength);

        // Without separate channels the modulator is prepared for one channel only, although the
        // parameter block below has two.
        EXPECT_EQ (processor.sources->preparedSpec.numChannels, multiChannel ? 2u : 1u);

        // The 0.9 must not show in the result: in replace mode the source's sweep takes the place
        // of the parameter's value instead of adding to it.
        ParameterBlock parameter (2, std::vector<float> (blockLength, 0.9f));
        auto block = parameter.block();
        ASSERT_TRUE (processor.modulationManager.modulateSmoothParameter (
            block, 0, 1, processor.section.sliders[destinations::level].range));
        EXPECT_NEAR (block.getSample (0, blockLength - 1), 0.2f, 1.0e-6f);
        EXPECT_NEAR (block.getSample (1, blockLength - 1), multiChannel ? 0.45f : 0.2f, 1.0e-6f);
    }
}

TEST (ModulationManager, ModulationIsReadFromTheGivenStartSample)
{
    Processor processor;
    processor.set ("assignationAssign0", 2.0f); // source 1
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength);

    // A source that differs per sample: the generated span must start where the parameter span starts.
    auto* modulator = processor.sources;
    // Written after runBlock, which would otherwise overwrite it. Sample i holds i / 64, so each
    // value tells which source sample it came from.
    auto whole = modulator->getModulationBlock (1, blockLength, 0);
    for (int i = 0; i < blockLength; ++i)
        whole.setSample (0, i, static_cast<float> (i) / blockLength);

    // Arguments are destination, length and start: 16 samples from 32, so the values run from 32 /
    // 64 = 0.5 to 47 / 64.
    const auto modulation = channel0 (processor.modulationManager.generateModulation (0, 16, 32));
    ASSERT_EQ (modulation.size(), 16u);
    EXPECT_NEAR (modulation.front(), 32.0f / blockLength, 1.0e-6f);
    EXPECT_NEAR (modulation.back(), 47.0f / blockLength, 1.0e-6f);
}

TEST (ModulationManager, AssignationSlotsDriveTheirDestinationWithDepthAndPolarity)
{
    // Mode 2 with 7 sources: slot 5 is source 2's second slot.
    Processor processor (ModulationSetup{ 2, 7, 2, false });
    processor.replaceMode = false;
    processor.set ("assignationDepth5", 0.5f);
    // A slot holds the destination's index itself, with -1 for none, unlike the assignment
    // parameters of mode 1, which count sources from 1 and use 0 for none.
    setNonAudioValue (processor, "assignationAssign5", 1);
    processor.prepareToPlay (48000.0, blockLength);

    struct Case
    {
        bool polarity;
        float expected;
    };
    // Source 2 outputs 0.2: bipolar 0.5 x 0.2, unipolar 0.5 x (0.5 x 0.2 + 0.5).
    for (const auto& c : { Case{ true, 0.1f }, Case{ false, 0.3f } })
    {
        SCOPED_TRACE (c.polarity ? "bipolar" : "unipolar");
        processor.set ("assignationPolarity5", c.polarity ? 1.0f : 0.0f);
        processor.runBlock (blockLength);

        auto& manager = processor.modulationManager;
        // One entry per slot of source 2: its first slot has no destination and its second, slot
        // 5, drives destination 1.
        EXPECT_EQ (*manager.assignationManager->getModulatorAssignations (2), (std::vector<int>{ -1, 1 }));
        EXPECT_NEAR (channel0 (manager.generateModulation (1, blockLength, 0)).back(), c.expected, 1.0e-6f);
        EXPECT_FALSE (manager.isModulated (0));
        // The meter follows the amount after depth and polarity: 0.1 reads 0.55 and 0.3 reads
        // 0.65.
        EXPECT_NEAR (processor.meterLevel (1), (c.expected + 1.0f) * 0.5f, 1.0e-6f);
    }

    // A slot assigned to no destination contributes nothing.
    setNonAudioValue (processor, "assignationAssign5", -1);
    // The cleared slot takes effect with the next block, when the matrix is brought up to date.
    processor.runBlock (blockLength);
    EXPECT_FALSE (processor.modulationManager.isModulated (1));
}

TEST (ModulationManager, WeightParametersFormTheMatrixWithoutAssignations)
{
    // Mode 0, 2 destinations, 3 sources: weight [1][2] is "modWeight5" (source-major) of matrix instance 0.
    Processor processor (ModulationSetup{ 0, 3, 2, false });
    processor.replaceMode = false;
    // A negative weight inverts the source: -0.5 * 0.2 = -0.1, added without any unipolar shift.
    processor.set ("modWeight50", -0.5f);
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength);

    auto& manager = processor.modulationManager;
    EXPECT_TRUE (manager.isModulated (1));
    EXPECT_FALSE (manager.isModulated (0));
    EXPECT_NEAR (channel0 (manager.generateModulation (1, blockLength, 0)).back(), -0.5f * 0.2f, 1.0e-6f);
    EXPECT_EQ (manager.getDataSource (1)->level.load(), 0.0f); // no assignations: no meter is fed

    // A second matrix on the same parameters. It shows that update reads the weights from the
    // parameter state, as rows of destinations with one column per source.
    afw::synth::ModulationMatrixWithParameters matrix (*processor.configuration->modulationsConfiguration,
                                                       processor.valueTreeState);
    matrix.update();
    EXPECT_EQ (matrix.weights, (std::vector<std::vector<float>>{ { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, -0.5f } }));

    // The reset goes back into the parameters, which is why the processor's own matrix is empty as
    // well after the next block.
    matrix.reset();
    EXPECT_EQ (processor.get ("modWeight50"), 0.0f);
    processor.runBlock (blockLength);
    EXPECT_FALSE (manager.isModulated (1));

    // Replace mode has no assignment to follow here.
    manager.setModulationReplaceParameter (true);
    // Even a full weight does not count as modulation in replace mode, since that mode looks for
    // an assigned source and mode 0 has none.
    processor.set ("modWeight50", 1.0f);
    processor.runBlock (blockLength);
    EXPECT_FALSE (manager.isModulated (1));
}

TEST (ModulationManager, OutOfRangeDestinationsAndMissingModulators)
{
    Processor processor (ModulationSetup{ 1, 7, 2, false });
    auto& manager = processor.modulationManager;

    // The two indices just outside the valid 0 .. 1. The manager has to refuse them without
    // touching any table.
    for (const auto destination : { -1, 2 })
    {
        SCOPED_TRACE (destination);
        EXPECT_EQ (manager.getDataSource (destination), nullptr);
        EXPECT_FALSE (manager.isModulated (destination));
        ParameterBlock parameter (1, { 0.5f, 0.5f });
        auto block = parameter.block();
        EXPECT_FALSE (manager.modulateSmoothParameter (block, 0, destination, processor.section.sliders[0].range));
    }
    // Asking again gives the same object, so a meter can hold on to its source.
    EXPECT_EQ (manager.getDataSource (1), manager.getDataSource (1));

    // An empty replacement keeps the installed modulator.
    manager.replaceModulationProcessor (nullptr);
    processor.set ("assignationAssign0", 4.0f);
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength);
    // Assignment 4 selects source 3 at 0.3. Reading it proves that the modulator was still there
    // after the null replacement.
    EXPECT_NEAR (channel0 (manager.generateModulation (0, blockLength, 0)).back(), 0.3f, 1.0e-6f);

    // A manager without any modulator neither fails before nor after preparation; an assigned destination holds
    // its minimum.
    ModulationManager bare (processor.valueTreeState);
    // Meter sources exist before prepare, so meters can be attached early.
    EXPECT_NE (bare.getDataSource (1), nullptr);
    bare.generateModulations (0);
    bare.prepare ({ 48000.0, blockLength, 2 });
    // This manager shares the processor's parameter state, where destination 0 is still assigned
    // to source 3. With no modulator the source counts as 0, and the default bounds give 0 * (1 -
    // 0) + 0 = 0.
    bare.setModulationReplaceParameter (true);
    bare.generateModulations (blockLength);
    for (const auto value : channel0 (bare.generateModulation (0, blockLength, 0)))
        ASSERT_EQ (value, 0.0f);
}

// Covers the step from parameters to matrix by itself, with a matrix of the test's own, so no
// audio block has to run.
TEST (MappingMatrixAssignationManager, WritesTheChosenSourceIntoTheMatrix)
{
    Processor processor (ModulationSetup{ 1, 7, 2, false });
    // The cast to a reference throws if mode 1 installs another kind of manager, which fails the
    // test at once.
    auto& assignations =
        dynamic_cast<afw::synth::MappingMatrixAssignationManager&> (*processor.modulationManager.assignationManager);
    afw::synth::ModulationMatrix matrix (*processor.configuration->modulationsConfiguration);

    assignations.updateMatrix (&matrix);
    EXPECT_FALSE (matrix.isModulated (0));
    EXPECT_EQ (assignations.getAssignation (1), -1);
    // A fresh manager reads the parameters' defaults, not empty caches.
    EXPECT_EQ (assignations.getMax (1), 1.0f);

    processor.set ("assignationAssign1", 3.0f);
    assignations.updateMatrix (&matrix);
    EXPECT_EQ (assignations.getAssignation (1), 2);
    EXPECT_EQ (matrix.weights[1][2], 1.0f);
    // An assigned cell loses its bipolar flag, which is why the additive mode shifts these sources
    // to the unipolar form.
    EXPECT_FALSE (matrix.bipolar[1][2]);
    EXPECT_EQ ((*assignations.getModulatorAssignations (2))[0], 1);

    // Moving to source 4 leaves source 2 without destinations.
    processor.set ("assignationAssign1", 5.0f);
    assignations.updateMatrix (&matrix);
    // The whole row is compared, since the weight of the former source must go back to 0 or both
    // sources would drive the destination.
    EXPECT_EQ (matrix.weights[1], (std::vector<float>{ 0, 0, 0, 0, 1, 0, 0 }));
    EXPECT_EQ (*assignations.getModulatorAssignations (2), (std::vector<int>{ -1, -1 }));
    EXPECT_EQ (*assignations.getModulatorAssignations (4), (std::vector<int>{ 1, -1 }));
    // Sources run from 0 to 6 here, so 7 is the first invalid index. Callers have to check for
    // null before they use the list.
    EXPECT_EQ (assignations.getModulatorAssignations (7), nullptr);
}

TEST (MappingMatrixAssignationManager, RewritesOnlyAfterAChangeARefreshOrForAnotherMatrix)
{
    Processor processor (ModulationSetup{ 1, 7, 2, false });
    auto& assignations =
        dynamic_cast<afw::synth::MappingMatrixAssignationManager&> (*processor.modulationManager.assignationManager);
    const auto& configuration = *processor.configuration->modulationsConfiguration;
    afw::synth::ModulationMatrix matrix (configuration), other (configuration);

    processor.set ("assignationAssign1", 3.0f);
    // The return value tells whether the matrix was written: true for the new assignment, false
    // when nothing has changed since.
    EXPECT_TRUE (assignations.updateMatrix (&matrix));
    EXPECT_FALSE (assignations.updateMatrix (&matrix));

    // Another matrix is written whatever changed; bounds and refreshes count as changes.
    EXPECT_TRUE (assignations.updateMatrix (&other));
    EXPECT_EQ (other.weights[1][2], 1.0f);
    EXPECT_FALSE (assignations.updateMatrix (&other));
    // Counts as a change although destination 0 has no source assigned.
    processor.set ("assignationMax0", 0.5f);
    EXPECT_TRUE (assignations.updateMatrix (&other));
    // Marks the mirror as changed while its value stays the same, so the update must not rely on
    // comparing values alone.
    assignations.assignmentMirrors[0]->forceUpdate();
    EXPECT_TRUE (assignations.updateMatrix (&other));
    EXPECT_FALSE (assignations.updateMatrix (&other));

    // Through the manager: a new bound alone reaches the next block's replaced values.
    processor.prepareToPlay (48000.0, blockLength);
    processor.runBlock (blockLength);
    EXPECT_EQ (processor.mirror.getModulated (destinations::level, 8, 0).getSample (0, 7), 0.2f);
    processor.set ("assignationMin1", 0.5f);
    processor.runBlock (blockLength);
    // The sweep from 0.5 to 1 gives 0.2 * 0.5 + 0.5 = 0.6. The expectation is spelled out in the
    // same order of operations because the comparison is exact.
    EXPECT_EQ (processor.mirror.getModulated (destinations::level, 8, 0).getSample (0, 7), 0.2f * 0.5f + 0.5f);
}

TEST (ModulationMatrix, ResizingKeepsWeightsAndRestoresBipolarFlags)
{
    Processor processor (ModulationSetup{ 1, 3, 2, false });
    afw::synth::ModulationMatrix matrix (*processor.configuration->modulationsConfiguration);
    // Changes one weight and one flag from their defaults, to tell what survives the resize from
    // what is set anew.
    matrix.weights[1][2] = 0.5f;
    matrix.bipolar[1][2] = false;

    // Grows the matrix from 2 to 3 destinations with the same 3 sources. The old weight stays, the
    // new row starts at 0, and the flag goes back to true, so flags have to be written again after
    // a resize.
    matrix.generateMatrix (3, 3);
    EXPECT_EQ (matrix.weights[1][2], 0.5f);
    EXPECT_EQ (matrix.weights[2], (std::vector<float>{ 0, 0, 0 }));
    EXPECT_TRUE (matrix.bipolar[1][2]);

    EXPECT_TRUE (matrix.isModulated (1));
    matrix.weights[2][0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (matrix.isModulated (2)); // a NaN weight counts as non-zero
    matrix.reset();
    EXPECT_FALSE (matrix.isModulated (1));
    // A negative index is a valid question with the answer false, so callers need not check for an
    // unset destination first.
    EXPECT_FALSE (matrix.isModulated (-1));
}
