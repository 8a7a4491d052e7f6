/*
 * Exercises the full parameter mirror, from binding to the layout's IDs up to the smoothed and
 * modulated blocks an audio thread reads. A notification raises the parameter's own flag and a
 * summary flag; the next read takes the pending change and ramps toward the newest value, then
 * hands a modulation destination's block to the modulation manager. Reading has side effects, as
 * it advances the ramp by the samples read. Tests that compare two ways of reading therefore use
 * two mirrors and give both the same sequence of calls.
 */
#include "afw_parameters/ProcessorParameters.h"
#include "MirrorTestSetup.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace mirror_test;
using Mirror = afw::parameters::ProcessorParameters<Section>;

namespace
{
// The block limit of 1024 exceeds the 960 samples a 20 ms ramp takes at 48 kHz, so a single read
// can hold a whole ramp.
juce::dsp::ProcessSpec spec48k (juce::uint32 channels = 1)
{
    return { 48000.0, 1024, channels };
}

// Gives a test a known starting point, so that a flag found raised afterwards comes from the calls
// that followed.
void clearFlags (Mirror& mirror)
{
    for (auto* flags : { &mirror.sliderChangedFlags, &mirror.booleanChangedFlags, &mirror.choiceChangedFlags })
        for (auto& flag : *flags)
            flag.store (false);
    mirror.anyChangedFlag.store (false);
}

// Atomics cannot be copied, so each one is loaded into a plain vector that can be compared and
// printed.
std::vector<bool> flagsOf (const std::vector<std::atomic<bool>>& flags)
{
    std::vector<bool> values;
    for (auto& flag : flags)
        values.push_back (flag.load());
    return values;
}

// Copies the first channel out, so the result outlives the next read of the mirror. Each call also
// moves the slider's ramp on by numSamples.
std::vector<float> read (Mirror& mirror, section::Sliders slider, size_t numSamples)
{
    return channel0 (mirror.getModulated (slider, numSamples, 0));
}
} // namespace

TEST (ProcessorParameters, BindsToTheParametersTheLayoutNamed)
{
    struct Case
    {
        bool prefixIds;
        int instances;
        juce::String suffix;
        juce::String gainId;
        // Holds one entry per slider in the order gain, cutoff, depth, with -1 for a slider that
        // is no destination. With two destinations per instance, instance 1 gives cutoff 1 * 2 + 0
        // = 2 and depth 1 * 2 + 1 = 3.
        std::vector<int> row;
    };
    // Destinations are numbered across instances: the second instance's follow the first's.
    for (const auto& c :
         { Case{ false, 1, "", "gain", { -1, 0, 1 } }, Case{ true, 1, "", "secgain", { -1, 0, 1 } },
           Case{ false, 2, "1", "gain1", { -1, 2, 3 } }, Case{ true, 2, "0", "secgain0", { -1, 0, 1 } } })
    {
        SCOPED_TRACE (c.gainId);
        SectionState setup (c.prefixIds, c.instances);
        Mirror mirror (setup.section, setup.state, nullptr, c.suffix, nullptr);

        ASSERT_NE (mirror.sliderParameters[section::gain], nullptr);
        EXPECT_EQ (mirror.sliderParameters[section::gain]->paramID, c.gainId);
        for (auto* p : mirror.sliderParameters)
            EXPECT_NE (p, nullptr);
        for (auto* p : mirror.booleanParameters)
            EXPECT_NE (p, nullptr);
        ASSERT_NE (mirror.choiceParameters[section::mode], nullptr);
        // Only the end is compared, because the cases with prefixed IDs put "sec" in front.
        EXPECT_TRUE (mirror.choiceParameters[section::mode]->paramID.endsWith ("mode" + c.suffix));
        ASSERT_NE (mirror.destinationRow, nullptr);
        EXPECT_EQ (*mirror.destinationRow, c.row);
    }
}

TEST (ProcessorParameters, NotificationsRaiseOnlyTheirOwnFlag)
{
    SectionState setup (true, 2);
    Mirror mirror (setup.section, setup.state, nullptr, "1", nullptr);
    clearFlags (mirror);

    // Another instance's, an unprefixed and an unknown ID change nothing.
    for (auto id : { "seccutoff0", "cutoff1", "cutoff", "secnothing1" })
        mirror.parameterChanged (id, 0.5f);
    EXPECT_EQ (flagsOf (mirror.sliderChangedFlags), std::vector<bool> ({ false, false, false }));
    EXPECT_EQ (flagsOf (mirror.booleanChangedFlags), std::vector<bool> ({ false, false }));
    EXPECT_EQ (flagsOf (mirror.choiceChangedFlags), std::vector<bool> ({ false }));
    EXPECT_FALSE (mirror.anyChangedFlag.load());

    // Each kind of change raises the summary flag that pollers take first.
    for (auto [id, value] : { std::pair{ "seccutoff1", 500.0f }, { "secboost1", 0.0f }, { "secmode1", 2.0f } })
    {
        // Lowered in every round, since otherwise the cutoff's change would hide a switch or a
        // choice that fails to raise it.
        mirror.anyChangedFlag.store (false);
        setup.set (id, value);
        EXPECT_TRUE (mirror.anyChangedFlag.load()) << id;
    }
    // The flags of the individual parameters were not lowered between the rounds, so all three
    // changes are still visible together, and gain, depth and enabled have stayed quiet.
    EXPECT_EQ (flagsOf (mirror.sliderChangedFlags), std::vector<bool> ({ false, true, false }));
    EXPECT_EQ (flagsOf (mirror.booleanChangedFlags), std::vector<bool> ({ false, true }));
    EXPECT_EQ (flagsOf (mirror.choiceChangedFlags), std::vector<bool> ({ true }));

    // Choice flags are the owner's to clear; reading the choice leaves it raised.
    EXPECT_EQ (mirror.getChoiceIndex (section::mode), 2);
    EXPECT_EQ (mirror.getChoiceName (section::mode), "Sync");
    EXPECT_TRUE (mirror.choiceChangedFlags[section::mode].load());
}

TEST (ProcessorParameters, SliderRampsOverTwentyMillisecondsAtTheSessionRate)
{
    struct Case
    {
        double rate;
        size_t steps;
    };
    // Twenty milliseconds are 44100 * 0.02 = 882 samples and 48000 * 0.02 = 960 samples.
    for (auto c : { Case{ 44100.0, 882 }, Case{ 48000.0, 960 } })
    {
        SCOPED_TRACE (c.rate);
        SectionState setup;
        Mirror mirror (setup.section, setup.state, nullptr, {}, nullptr);
        mirror.prepare ({ c.rate, 2048, 1 });
        // This read consumes the initial state while gain is zero, so the change below starts a
        // ramp of full length.
        EXPECT_EQ (read (mirror, section::gain, 16), std::vector<float> (16, 0.0f));

        setup.set ("gain", 1.0f);
        const auto values = read (mirror, section::gain, 2048);
        // Sample 0 is already one step in, 1/882 or about 0.00113 at 44.1 kHz. The target is
        // therefore reached at index steps - 1, and it must be hit exactly, without a rounding
        // residue.
        EXPECT_NEAR (values[0], 1.0f / (float)c.steps, 1.0e-6f);
        EXPECT_LT (values[c.steps - 2], 1.0f);
        EXPECT_EQ (values[c.steps - 1], 1.0f);
        EXPECT_EQ (values.back(), 1.0f);
    }
}

TEST (ProcessorParameters, FirstReadAfterPrepareRampsFromZeroButAReadBeforeJumps)
{
    SectionState setup;
    Mirror mirror (setup.section, setup.state, nullptr, {}, nullptr);

    // Unprepared: the ramp jumps to the value and a fill has no channels.
    EXPECT_FALSE (mirror.isSmoothing (section::cutoff));
    // Without a sample rate there is no ramp length, so the value stands at its target at once.
    EXPECT_EQ (mirror.sliderBuffers[section::cutoff].smoothedValue.getCurrentValue(), 1000.0f);
    EXPECT_EQ (mirror.getModulated (section::cutoff, 32, 0).getNumChannels(), 0u);

    // The first mirror has already taken its initial value, so a ramp from zero needs one that has
    // not been read.
    Mirror fresh (setup.section, setup.state, nullptr, {}, nullptr);
    fresh.prepare (spec48k());
    const auto values = read (fresh, section::cutoff, 960);
    // One step of the way from 0 to 1000 is about 1.04, and the 960th sample lands on 1000
    // exactly.
    EXPECT_NEAR (values[0], 1000.0f / 960.0f, 1.0e-3f);
    EXPECT_EQ (values.back(), 1000.0f);
}

TEST (ProcessorParameters, ChangesAreTakenOnceAndOnlyTheLastCounts)
{
    SectionState setup;
    Mirror mirror (setup.section, setup.state, nullptr, {}, nullptr);
    mirror.prepare (spec48k());
    // Uses up the initial change, so that only the changes made below are pending.
    read (mirror, section::gain, 16);

    // Several changes between two reads: one ramp, to the last value.
    setup.set ("gain", 0.2f);
    setup.set ("gain", 0.9f);
    setup.set ("gain", 0.4f);
    auto first = read (mirror, section::gain, 480);
    // Half of a ramp from 0 to 0.4 is 0.2. Ramping to 0.2 or 0.9 first would give a different
    // value here.
    EXPECT_NEAR (first.back(), 0.2f, 1.0e-5f);

    // A change mid-ramp starts a full ramp from the value reached.
    setup.set ("gain", 1.0f);
    auto second = read (mirror, section::gain, 480);
    // The new ramp covers the remaining 0.8 in 960 steps, so its first sample is about 0.2008.
    // Keeping the 480 steps left over from the old ramp would double the step.
    EXPECT_NEAR (second[0], 0.2f + 0.8f / 960.0f, 1.0e-5f);

    // Reading on continues that ramp rather than restarting it, also when a
    // repeated notification of the same value arrives in between.
    mirror.parameterChanged ("gain", 1.0f);
    auto third = read (mirror, section::gain, 480);
    EXPECT_LT (third[478], 1.0f);
    // The two reads of 480 samples add up to exactly 960, so the target is due at this last index.
    // Had the repeated notification restarted the ramp, it would still be short of 1 here.
    EXPECT_EQ (third[479], 1.0f);
    EXPECT_FALSE (mirror.isSmoothing (section::gain));
}

TEST (ProcessorParameters, SwitchRampsBetweenZeroAndOne)
{
    SectionState setup;
    Mirror mirror (setup.section, setup.state, nullptr, {}, nullptr);
    mirror.prepare (spec48k (2));
    // Takes the switch's initial off state, so that the smoothing seen next comes from the change
    // alone.
    mirror.updateSmoothParameterBuffer (section::enabled);
    EXPECT_FALSE (mirror.isSmoothing (section::enabled));

    // Half-way counts as on.
    setup.state.getParameter ("enabled")->setValueNotifyingHost (0.5f);
    // A change must be reported as smoothing before any block has been filled. A caller that skips
    // work while nothing is smoothing would otherwise miss it.
    EXPECT_TRUE (mirror.isSmoothing (section::enabled));
    auto block = mirror.getSmoothParameterBuffer (section::enabled).fillBlock (1024);
    // The ramp heads for 1, not for the 0.5 that was set: sample 479 is step 480 of 960, halfway
    // to a full 1.
    EXPECT_NEAR (block.getSample (0, 479), 0.5f, 1.0e-5f);
    EXPECT_EQ (block.getSample (0, 959), 1.0f);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (block.getSample (1, i), block.getSample (0, i));

    setup.set ("enabled", 0.0f);
    block = mirror.getSmoothParameterBuffer (section::enabled).fillBlock (960);
    EXPECT_NEAR (block.getSample (0, 0), 1.0f - 1.0f / 960.0f, 1.0e-6f);
    EXPECT_EQ (block.getSample (0, 959), 0.0f);
}

TEST (ProcessorParameters, ModulatedReadsGoThroughTheManagerForDestinationsOnly)
{
    SectionState setup;
    FakeModulation modulation;
    modulation.assigned = { 0 }; // cutoff
    Mirror mirror (setup.section, setup.state, nullptr, {}, &modulation);
    Mirror unmodulated (setup.section, setup.state, nullptr, {}, nullptr);
    for (auto* m : { &mirror, &unmodulated })
    {
        m->prepare (spec48k());
        // Runs the initial ramps to their end in both mirrors, so that cutoff is steady at 1000
        // and the two can be compared sample by sample.
        read (*m, section::cutoff, 960);
        read (*m, section::depth, 960);
    }
    // The warm-up reads above may have asked the manager, so the count starts again from zero
    // here.
    modulation.calls = 0;

    // gain is no destination: the manager is not asked.
    setup.set ("gain", 0.5f);
    EXPECT_EQ (read (mirror, section::gain, 128), read (unmodulated, section::gain, 128));
    EXPECT_EQ (modulation.calls, 0);

    // cutoff is destination 0 and assigned.
    const auto modulated = read (mirror, section::cutoff, 64);
    EXPECT_EQ (modulation.lastDestination, 0);
    // Compares addresses: the manager must be handed the descriptor's own range rather than a copy
    // of it.
    EXPECT_EQ (modulation.lastRange, &setup.section.sliders[section::cutoff].range);
    const auto& range = setup.section.sliders[section::cutoff].range;
    // The offset of 0.25 applies in the range's normalised domain and is then mapped back. It is
    // not a fixed number of hertz.
    EXPECT_NEAR (modulated[10], range.convertFrom0to1 (range.convertTo0to1 (1000.0f) + 0.25f), 0.5f);

    // depth is destination 1, unassigned: asked, left untouched; startSample is passed on.
    setup.set ("depth", 0.5f);
    auto block = mirror.getModulated (section::depth, 64, 192);
    EXPECT_EQ (modulation.lastDestination, 1);
    EXPECT_EQ (modulation.lastStartSample, 192);
    // Both mirrors took the same change and read 64 samples, so the ramps must match exactly even
    // though one went through the manager.
    EXPECT_EQ (channel0 (block), read (unmodulated, section::depth, 64));
}

// A reader of one value per block takes what the full read gives at sample 0, and leaves the ramp where the full
// read leaves it, ramping or steady, modulated or not.
TEST (ProcessorParameters, FirstModulatedValueMatchesTheFullReadAndMovesTheRampAlike)
{
    SectionState setup;
    FakeModulation modulation;
    modulation.assigned = { 0 }; // cutoff
    // Either way of reading moves the ramp, so each needs a mirror of its own, and both must see
    // the same lengths in the same order.
    Mirror full (setup.section, setup.state, nullptr, {}, &modulation);
    Mirror first (setup.section, setup.state, nullptr, {}, &modulation);
    for (auto* m : { &full, &first })
        m->prepare (spec48k());

    setup.set ("cutoff", 4000.0f);
    setup.set ("gain", 0.7f);
    // 960 samples ramp: blocks that start inside, across the end of and after the ramp.
    for (const size_t length : std::initializer_list<size_t>{ 100, 512, 512, 64, 0 })
        for (const auto slider : { section::cutoff, section::gain })
        {
            SCOPED_TRACE (testing::Message() << "slider " << (int)slider << ", " << length << " samples");
            // Sample 0 has to exist, so a length of 0 becomes a full read of one sample. By then
            // 100 + 512 + 512 samples have passed the end of the 960-step ramp, and the extra
            // sample moves nothing.
            const auto expected = full.getModulated (slider, juce::jmax ((size_t)1, length), 0).getSample (0, 0);
            EXPECT_EQ (first.getFirstModulated (slider, length), expected);
            // Equal first values could still hide a ramp advanced by the wrong count. Comparing
            // the position after each block catches that before it builds up.
            EXPECT_EQ (first.sliderBuffers[slider].smoothedValue.getCurrentValue(),
                       full.sliderBuffers[slider].smoothedValue.getCurrentValue());
        }
    EXPECT_FALSE (first.isSmoothing (section::cutoff));
}

TEST (ProcessorParameters, IntegerValuesAreCreatedOnceAndBound)
{
    SectionState setup (true, 2);
    auto nonAudio = setup.state.state.getOrCreateChildWithName ("NonAudioParameters", nullptr);
    // Stored before the mirrors exist, like a value from a loaded state. The second mirror must
    // keep this 9, while the first finds nothing and creates the default of 4.
    nonAudio.setProperty ("secsteps1", 9, nullptr);

    Mirror first (setup.section, setup.state, nullptr, "0", nullptr);
    Mirror second (setup.section, setup.state, nullptr, "1", nullptr);

    // A ValueTree refers to shared data, so this handle shows what the mirrors wrote after it was
    // obtained.
    EXPECT_EQ ((int)nonAudio["secsteps0"], 4);
    EXPECT_EQ ((int)nonAudio["secsteps1"], 9);
    ASSERT_EQ (second.nonAudioManagers.size(), 1);
    EXPECT_EQ (second.nonAudioManagers[0]->parameterID, "secsteps1");
    EXPECT_EQ ((int)second.nonAudioManagers[0]->boundValue.getValue(), 9);
}

TEST (ProcessorParameters, DestructionStopsAllNotifications)
{
    SectionState setup;
    // Stands outside the mirror's scope, so it can still be asked for its count once the mirror is
    // gone.
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override { ++count; }
        int count = 0;
    } extra;

    {
        Mirror mirror (setup.section, setup.state, &extra, {}, nullptr);
        setup.set ("gain", 0.3f);
        setup.set ("mode", 1.0f);
        EXPECT_EQ (extra.count, 2);
    }

    // With the mirror destroyed, this change must reach neither it nor the extra listener. A
    // registration left behind would call into a dead object.
    setup.set ("gain", 0.6f);
    EXPECT_EQ (extra.count, 2);
}

TEST (ProcessorParameters, AudioThreadReadsAndListenersDoNotAllocate)
{
    SectionState setup;
    FakeModulation modulation;
    modulation.assigned = { 0, 1 };
    Mirror mirror (setup.section, setup.state, nullptr, {}, &modulation);
    mirror.prepare (spec48k (2));
    auto* gain = setup.state.getParameter ("gain");
    // Building a juce::String from a literal allocates, so the IDs are made before counting
    // starts.
    const juce::String boostId ("boost"), modeId ("mode"), otherId ("secboost");

    tf::AllocationCounter counter;
    gain->setValueNotifyingHost (0.7f);
    mirror.parameterChanged (boostId, 0.0f);
    mirror.parameterChanged (modeId, 1.0f);
    // An ID this mirror does not know takes the path of a failed lookup, which must be free of
    // allocations too.
    mirror.parameterChanged (otherId, 1.0f);
    mirror.getModulated (section::gain, 512, 0);
    mirror.getModulated (section::cutoff, 512, 0);
    mirror.getModulated (section::depth, 256, 256);
    mirror.getFirstModulated (section::cutoff, 512);
    mirror.getSmoothParameterBuffer (section::boost).fillBlock (512);
    mirror.updateSmoothParameterBuffer (section::enabled);
    mirror.isSmoothing (section::gain);
    mirror.getChoiceIndex (section::mode);
    mirror.getChoiceName (section::mode);
    EXPECT_EQ (counter.getCount(), 0);
}
