/*
 * Exercises the modulation layer with real LFO, envelope and Loopey generators, from the numbering
 * of modulators to the modulated value of a destination. A test lists its modulators as entries of
 * descriptor and count, prepares the processor, sets parameters by ID, generates a block and then
 * reads the output or a mirror. Preparation has to come before reading because the buffers hold no
 * samples until then. Trigger, stop and reset act on the modulators between blocks, and their
 * effect shows in the next generated block.
 */
#include "ModulatorTestSetup.h"
#include "afw_synth/AdsrCurveProcessor.h"
#include "afw_synth/AdsrProcessor.h"
#include "afw_synth/LfoProcessor.h"
#include "afw_synth/LoopeyProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using namespace modulator_test;
using afw::synth::AdsrDescriptor;
using afw::synth::LfoDescriptor;
using Lfo = afw::synth::LfoProcessor<float>;

const juce::NormalisableRange<float> timeRange (0.0f, 1000.0f);

// The modulator index counts across descriptors and must name an LFO. The returned reference
// points into the processor and is valid only while that lives.
const juce::String& suffixOf (Processor& processor, int modulator)
{
    return processor.processorOf<Lfo, LfoDescriptor> (modulator).parameters.instanceSuffix;
}
} // namespace

TEST (ModulationProcessor, ModulatorsAreNumberedByDescriptorAndInstance)
{
    // The two LFOs take indices 0 and 1 and the envelope takes 2. Instance suffixes restart with
    // each descriptor, so the envelope at index 2 has suffix "0".
    Processor mixed (Modulators{ { entry<LfoDescriptor> (2), entry<AdsrDescriptor> (1, timeRange) } });
    ASSERT_EQ (mixed.modulations->modulators.size(), 3);
    EXPECT_EQ (suffixOf (mixed, 0), "0");
    EXPECT_EQ (suffixOf (mixed, 1), "1");
    auto& adsr = mixed.processorOf<afw::synth::AdsrProcessor<float>, AdsrDescriptor> (2);
    EXPECT_EQ (adsr.parameters.instanceSuffix, "0");

    // Kinds without a generator keep their indices: the LFO after three of them is modulator 3.
    Processor gaps (Modulators{ { entry<afw::parameters::ProcessorDescriptor> (3), entry<LfoDescriptor> (1) } });
    // An entry without a generator still owns a buffer; just its place in the modulators array is
    // null. Indices into both arrays therefore stay aligned.
    ASSERT_EQ (gaps.modulations->buffers.size(), 4u);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ (gaps.modulations->modulators[m], nullptr);
    EXPECT_EQ (suffixOf (gaps, 3), "0");
}

TEST (ModulationProcessor, EntriesWithoutGeneratorReadZeroAndNoteActionsSkipThem)
{
    Processor gaps (Modulators{ { entry<afw::parameters::ProcessorDescriptor> (1), entry<LfoDescriptor> (1) } });
    gaps.prepareToPlay (48000.0, 64);
    // Fills the buffer of the entry that has no generator. Nothing overwrites that buffer while
    // generating, so the sevens would survive unless preparing clears them.
    juce::FloatVectorOperations::fill (gaps.modulations->buffers[0].getWritePointer (0), 7.0f, 64);
    gaps.modulations->prepare ({ 48000.0, 64, 1 }); // a new preparation leaves nothing stale behind

    // Modulator 0 is null here, so each of these calls has to check the entry before using it.
    gaps.modulations->trigger();
    gaps.modulations->stop();
    gaps.modulations->reset();
    gaps.generate (64);
    for (auto v : gaps.output (0, 64))
        ASSERT_EQ (v, 0.0f);
}

TEST (ModulationProcessor, GenerateBeforePrepareWritesNothing)
{
    Processor processor (Modulators{ { entry<LfoDescriptor> (1) } });
    processor.modulations->generate (64); // no buffer yet: the modulator still takes its parameters
    // A size of 0 shows that generating does not size the buffer itself; that is left to
    // preparation.
    EXPECT_EQ (processor.modulations->buffers[0].getNumSamples(), 0);
}

TEST (ModulationProcessor, BlocksViewTheRequestedSpan)
{
    Processor processor (Modulators{ { entry<LfoDescriptor> (1) } });
    processor.prepareToPlay (48000.0, 64);
    processor.set ("modulatorSync0", 0.0f);
    processor.set ("modulatorShape0", 4.0f);
    processor.generate (64);

    const auto all = processor.output (0, 64);
    // The arguments are modulator, length and start, in that order: 16 samples from sample 32
    // cover 32 to 47 of the full block.
    const auto span = modulation_test::channel0 (processor.modulations->getModulationBlock (0, 16, 32));
    EXPECT_EQ (span, std::vector<float> (all.begin() + 32, all.begin() + 48));
}

TEST (ModulationProcessor, SwitchNumberPicksStageAndModulator)
{
    // Three modulators, two stages: switch 4 is stage 1 of modulator 1.
    Processor processor (Modulators{ { entry<LfoDescriptor> (3) }, 2 });
    processor.prepareToPlay (48000.0, 64);
    // Switches are numbered stage by stage: 1 * 3 + 1 = 4. The final 0 in the ID is the instance
    // suffix, not part of the number.
    processor.set ("s&hToggle40", 1.0f);
    processor.generate (64);

    // A hold's counter moves on only while its switch is on, so a counter above zero reveals which
    // stage and modulator the switch reached.
    auto& stages = processor.modulations->sampleAndHolds;
    for (int stage = 0; stage < 2; ++stage)
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ (stages[(size_t)stage][m]->hold.sampleCounter > 0, stage == 1 && m == 1)
                << "stage " << stage << ", modulator " << m;
}

TEST (ModulationProcessor, OneLfoMovesADestinationThroughTheWeightMatrix)
{
    Processor processor (Modulators{ { entry<LfoDescriptor> (1) } });
    processor.prepareToPlay (48000.0, 480);
    processor.set ("modulatorSync0", 0.0f);  // 1 Hz
    processor.set ("modulatorShape0", 1.0f); // square: -1 for the first half cycle, +1 for the second
    processor.set ("modWeight10", 0.25f);    // source 0 to destination 1, "level" (0 .. 1, at 0.5)

    // The mirrors read every block; after their first ramp the level stands at 0.5 unmodulated.
    std::vector<std::vector<float>> modulated, plain;
    for (int block = 0; block < 62; ++block)
    {
        // Each block is generated before the mirrors read it. A block lasts 480 / 48000 s = 10 ms,
        // so 62 of them reach past the half cycle at 500 ms.
        processor.generate (480);
        using modulation_test::channel0;
        modulated.push_back (channel0 (processor.mirror.getModulated (modulation_test::destinations::level, 480, 0)));
        plain.push_back (channel0 (processor.plainMirror.getModulated (modulation_test::destinations::level, 480, 0)));
    }

    // Block 5 covers 50 to 60 ms, where the square is -1: 0.5 - 0.25 = 0.25. Block 61 covers 610
    // to 620 ms, where it is +1: 0.5 + 0.25 = 0.75. The level range is 0 to 1, so the weight
    // applies to the value unscaled.
    EXPECT_EQ (modulated[5], std::vector<float> (480, 0.25f));
    EXPECT_EQ (modulated[61], std::vector<float> (480, 0.75f));
    EXPECT_EQ (plain[61], std::vector<float> (480, 0.5f));
}

TEST (ModulationProcessor, EnvelopeBlocksAreSilentIdleFlatInSustainAndSilentAfterReset)
{
    Processor processor (Modulators{ { entry<AdsrDescriptor> (1, timeRange) } });
    processor.prepareToPlay (48000.0, 64);
    // With no attack and no decay the envelope stands at its sustain level from the first sample
    // after the trigger, which is why a whole block can be compared with 0.6.
    processor.set ("adsrAttack0", 0.0f);
    processor.set ("adsrDecay0", 0.0f);
    processor.set ("adsrSustain0", 0.6f);

    processor.generate (64);
    EXPECT_EQ (processor.output (0, 64), std::vector<float> (64, 0.0f));

    processor.modulations->trigger();
    processor.generate (64);
    for (auto v : processor.output (0, 64))
        ASSERT_FLOAT_EQ (v, 0.6f);

    processor.modulations->stop(); // 50 ms release
    processor.generate (64);
    // The release lasts 2400 samples at 48 kHz, so this block of 64 sees only its beginning:
    // falling, but still above zero.
    const auto released = processor.output (0, 64);
    EXPECT_LT (released.back(), released.front());
    EXPECT_GT (released.back(), 0.0f);

    // Reset comes in the middle of the release and must cut the envelope off at once instead of
    // letting it fade.
    processor.modulations->reset();
    processor.generate (64);
    EXPECT_EQ (processor.output (0, 64), std::vector<float> (64, 0.0f));
}

TEST (ModulationProcessor, GeneratingAllocatesNothing)
{
    Processor processor (Modulators{ { entry<LfoDescriptor> (1), entry<AdsrDescriptor> (1, timeRange),
                                       entry<afw::synth::AdsrCurveDescriptor> (1, timeRange),
                                       entry<afw::synth::LoopeyDescriptor> (1, 1000.0f, 200.0f, 0.0f) },
                                     1 });
    processor.prepareToPlay (48000.0, 512);
    // Four modulators with one stage give switch numbers 0 to 3, so each modulator also runs
    // through its sample and hold.
    for (int m = 0; m < 4; ++m)
        processor.set ("s&hToggle" + juce::String (m) + "0", 1.0f);
    processor.set ("modWeight10", 0.5f);
    processor.bpm = 120.0;
    processor.isPlaying = true;

    // Counting starts after preparation and after the parameter IDs have been built as strings,
    // both of which may allocate. What follows is limited to calls made while audio is running.
    tf::AllocationCounter counter;
    processor.modulations->trigger();
    for (int block = 0; block < 20; ++block)
    {
        // Alternates a full block with a short one of odd length, so a buffer resized to follow
        // the block length would be counted.
        processor.generate (block % 2 == 0 ? 512 : 77);
        processor.mirror.getModulated (modulation_test::destinations::level, 77, 0);
    }
    processor.modulations->stop();
    processor.generate (512);
    processor.modulations->reset();
    EXPECT_EQ (counter.getCount(), 0);
}
