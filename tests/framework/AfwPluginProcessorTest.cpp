/*
 * Checks a plug-in processor from the host's side: modulation reaching a destination, saving and
 * loading state, when a prepare really happens, how transport data is stored, and that running
 * blocks allocate no memory. Every test builds its own Processor, so parameters, transport fields
 * and prepare counts start fresh. Control runs from setting parameters or a play head position,
 * through a call such as prepareToPlay, setStateInformation or storePlayheadInformation, to
 * reading the processor's public fields. Where a table holds steps or blocks rather than separate
 * cases, each row depends on the rows before it.
 */
#include "ModulationTestSetup.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace modulation_test;

namespace
{
// Returns the bytes a host would store. The tests hand them back to setStateInformation whole, cut
// in half or cut to 12 bytes.
juce::MemoryBlock saveState (Processor& processor)
{
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    return data;
}

// Looks the child up on every call instead of keeping it, because loading a state can replace the
// whole tree and a kept child would belong to the old one. A missing property gives a void var,
// which casts to 0.
juce::var nonAudioValue (Processor& processor, const juce::String& name)
{
    return processor.valueTreeState.state.getChildWithName ("NonAudioParameters").getProperty (name);
}

// Writes straight into the live state tree; the nullptr means that no undo manager records the
// change.
void setNonAudioValue (Processor& processor, const juce::String& name, const juce::var& value)
{
    processor.valueTreeState.state.getChildWithName ("NonAudioParameters").setProperty (name, value, nullptr);
}

// Answers every request with the position it holds, or with none.
struct ScriptedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    // An empty Optional means the host gives no position at all. That differs from a PositionInfo
    // whose fields are unset, which still carries its playing, recording and looping flags.
    juce::Optional<PositionInfo> position;
};
} // namespace

TEST (AfwPluginProcessor, AssignedSourceReplacesTheDestinationBetweenMinAndMax)
{
    Processor processor;
    processor.set ("assignationAssign0", 4.0f); // "MODULATOR3": source 3 outputs 0.3
    processor.set ("assignationMin0", 0.2f);
    processor.set ("assignationMax0", 0.8f);
    ASSERT_EQ (processor.valueTreeState.getParameter ("assignationAssign0")->getCurrentValueAsText(), "MODULATOR3");

    // The assignment and its bounds are set before preparing, because the test expects the
    // modulated value from the very first sample, with no glide towards it.
    processor.prepareToPlay (48000.0, 512);
    processor.runBlock (512);

    // Source value 0.3 lands at 0.2 + 0.3 x (0.8 - 0.2) = 0.38 of the normalised range, which the
    // slider's range then turns into the cutoff's own unit. The meter check further down starts
    // from the same 0.38 and expects 0.69.
    const auto expected = processor.section.sliders[destinations::cutoff].range.convertFrom0to1 (0.2f + 0.3f * 0.6f);
    const auto values = channel0 (processor.mirror.getModulated (destinations::cutoff, 512, 0));
    processor.plainMirror.getModulated (destinations::cutoff, 512, 0); // both ramps stay in step
    ASSERT_EQ (values.size(), 512u);
    for (const auto value : values)
        ASSERT_NEAR (value, expected, expected * 1.0e-5f);

    // The meter shows (x + 1) / 2 of the generated modulation; its attack is instant.
    EXPECT_NEAR (processor.meterLevel (0), (0.38f + 1.0f) * 0.5f, 1.0e-5f);

    // "NONE": the destination gets its own ramp back, exactly as an unmodulated mirror reads it.
    processor.set ("assignationAssign0", 0.0f);
    processor.runBlock (512);
    const auto plain = channel0 (processor.plainMirror.getModulated (destinations::cutoff, 512, 0));
    // Compared for exact equality, not within a tolerance. This works only because both mirrors
    // have been read for the same blocks, so a read added to one needs its twin on the other.
    EXPECT_EQ (channel0 (processor.mirror.getModulated (destinations::cutoff, 512, 0)), plain);
    EXPECT_FALSE (processor.modulationManager.isModulated (0));

    // An unassigned destination's meter falls towards 0.5 (no modulation) within its 10 ms release.
    for (int block = 0; block < 10; ++block)
        processor.runBlock (512);
    // With the block run after unassigning, eleven blocks of 512 samples have passed, about 117 ms
    // or more than eleven release times, so the remaining distance from 0.69 is well inside the
    // tolerance.
    EXPECT_NEAR (processor.meterLevel (0), 0.5f, 0.01f);
}

TEST (AfwPluginProcessor, StateRoundTripsParametersAndNonAudioValues)
{
    Processor processor;
    processor.set ("cutoff", 440.0f);
    processor.set ("assignationAssign0", 2.0f);
    setNonAudioValue (processor, "steps", 9);
    // The state is taken before the values are overwritten, so the checks can pass only if loading
    // really brings the old values back.
    const auto saved = saveState (processor);

    processor.set ("cutoff", 5000.0f);
    processor.set ("assignationAssign0", 0.0f);
    setNonAudioValue (processor, "steps", 1);

    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (processor.get ("cutoff"), 440.0f, 0.01f);
    EXPECT_EQ (processor.get ("assignationAssign0"), 2.0f);
    // The steps value lives in the tree and not in a parameter, so it shows that the load covers
    // more than the parameters.
    EXPECT_EQ (static_cast<int> (nonAudioValue (processor, "steps")), 9);
    // The assignment mirrors follow the loaded state.
    EXPECT_EQ (processor.modulationManager.assignationManager->getAssignation (0), 1);
}

// Bad data must be refused as a whole: neither a parameter nor a non-audio value may move, even
// when the first bytes come from a real state.
TEST (AfwPluginProcessor, DataThatIsNoStateChangesNothing)
{
    Processor processor;
    processor.set ("cutoff", 440.0f);
    setNonAudioValue (processor, "steps", 9);
    const auto saved = saveState (processor);

    juce::MemoryBlock randomBytes (saved.getSize());
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random random (42);
    random.fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

    juce::MemoryBlock truncated (saved.getData(), saved.getSize() / 2);
    // A valid header claiming more text than follows.
    juce::MemoryBlock headerOnly (saved.getData(), 12);

    struct Case
    {
        const char* name;
        const void* data;
        int size;
    };

    // The last two cases both pass size 0 and differ only in the pointer, so a zero size and a
    // null pointer are both covered.
    for (const auto& c : { Case{ "random", randomBytes.getData(), static_cast<int> (randomBytes.getSize()) },
                           Case{ "truncated", truncated.getData(), static_cast<int> (truncated.getSize()) },
                           Case{ "header only", headerOnly.getData(), static_cast<int> (headerOnly.getSize()) },
                           Case{ "empty", saved.getData(), 0 }, Case{ "null", nullptr, 0 } })
    {
        SCOPED_TRACE (c.name);
        // 880 and 3 differ from the 440 and 9 held in the saved bytes, so even a partly loaded
        // truncated state would show.
        processor.set ("cutoff", 880.0f);
        setNonAudioValue (processor, "steps", 3);
        // copyState writes the current parameter values into the tree before copying it, so this
        // text covers the parameters as well as the non-audio values.
        const auto before = processor.valueTreeState.copyState().toXmlString();

        processor.setStateInformation (c.data, c.size);

        EXPECT_EQ (processor.valueTreeState.copyState().toXmlString(), before);
        EXPECT_NEAR (processor.get ("cutoff"), 880.0f, 0.01f);
        EXPECT_EQ (static_cast<int> (nonAudioValue (processor, "steps")), 3);
    }
}

TEST (AfwPluginProcessor, NonFiniteParameterValuesInAStateAreRefused)
{
    Processor processor (ModulationSetup{ 1, 7, 2, false });
    processor.set ("cutoff", 440.0f);
    processor.set ("level", 0.25f);

    // copyState returns a deep copy, so the edits below leave the processor alone until the load.
    // Each child in the loop is a handle onto a node of that copy, so setting a property on it
    // changes the tree.
    auto tree = processor.valueTreeState.copyState();
    for (auto child : tree)
        if (child["id"] == "cutoff")
            child.setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
        else if (child["id"] == "level")
            child.setProperty ("value", 0.75, nullptr);

    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), data);
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));

    // The finite value is loaded; the NaN is dropped and its parameter keeps its value.
    EXPECT_NEAR (processor.get ("level"), 0.75f, 1.0e-6f);
    // 440 is the value set before the load. One bad value costs only its own parameter and does
    // not reject the rest of the state.
    EXPECT_NEAR (processor.get ("cutoff"), 440.0f, 0.01f);
    EXPECT_TRUE (std::isfinite (processor.get ("cutoff")));
}

// The root's type name is not used to reject a state: the foreign tree is taken over, its own type
// included, and its PARAM children still reach the parameters by id.
TEST (AfwPluginProcessor, StateOfAnotherRootTypeReplacesTheState)
{
    Processor processor (ModulationSetup{ 1, 7, 2, false });
    juce::ValueTree foreign ("Other");
    foreign.appendChild (juce::ValueTree ("PARAM", { { "id", "level" }, { "value", 0.125 } }), nullptr);

    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (*foreign.createXml(), data);
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));

    EXPECT_EQ (processor.valueTreeState.state.getType().toString(), "Other");
    EXPECT_NEAR (processor.get ("level"), 0.125f, 1.0e-6f);
}

TEST (AfwPluginProcessor, PreparesOnlyWhenTheFormatChanges)
{
    Processor processor;
    // Before the first prepare the rate reads -1, which no real format matches, so the first call
    // counts as a change.
    EXPECT_EQ (processor.processSpec.sampleRate, -1.0);

    struct Step
    {
        const char* what;
        double rate;
        int blockSize;
        juce::AudioChannelSet channels;
        int expectedPrepares;
    };

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();

    // Each step follows the previous one on the same processor.
    for (const auto& step :
         { Step{ "first call", 48000.0, 512, stereo, 1 }, Step{ "identical", 48000.0, 512, stereo, 1 },
           Step{ "new rate", 44100.0, 512, stereo, 2 }, Step{ "new block size", 44100.0, 256, stereo, 3 },
           Step{ "mono buses", 44100.0, 256, mono, 4 }, Step{ "mono again", 44100.0, 256, mono, 4 },
           Step{ "stereo again", 44100.0, 256, stereo, 5 } })
    {
        SCOPED_TRACE (step.what);
        // The layout has to be set before prepareToPlay, since the channel count is taken from the
        // buses at that point.
        ASSERT_TRUE (processor.setBusesLayout ({ { step.channels }, { step.channels } }));
        // Releasing between the steps shows that it does not force a new prepare: the identical
        // step still expects a count of 1.
        processor.releaseResources();
        processor.prepareToPlay (step.rate, step.blockSize);

        EXPECT_EQ (processor.prepareCount, step.expectedPrepares);
        EXPECT_EQ (processor.processSpec.sampleRate, step.rate);
        EXPECT_EQ (processor.processSpec.maximumBlockSize, static_cast<juce::uint32> (step.blockSize));
        EXPECT_EQ (processor.processSpec.numChannels, static_cast<juce::uint32> (step.channels.size()));
    }

    // The modulator is prepared with one channel: the configuration does not modulate channels separately.
    EXPECT_EQ (processor.sources->prepareCount, 5);
    // The last step is stereo, so one channel here cannot simply be the bus width passed on.
    EXPECT_EQ (processor.sources->preparedSpec.numChannels, 1u);
}

TEST (AfwPluginProcessor, ChannelCountIsTheLargerOfTheMainBuses)
{
    const auto disabled = juce::AudioChannelSet::disabled();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    struct Case
    {
        // A disabled set has no channels, so disabled into mono gives max (0, 1) = 1, while stereo
        // into mono gives max (2, 1) = 2.
        juce::AudioChannelSet input, output;
        juce::uint32 expectedChannels;
    };

    // Without an input the output alone decides.
    for (const auto& c : { Case{ disabled, mono, 1 }, Case{ stereo, mono, 2 }, Case{ mono, stereo, 2 } })
    {
        // A new processor for each case keeps the layout and format of the previous case from
        // affecting the count.
        Processor processor;
        ASSERT_TRUE (processor.setBusesLayout ({ { c.input }, { c.output } }));
        processor.prepareToPlay (48000.0, 128);
        EXPECT_EQ (processor.processSpec.numChannels, c.expectedChannels);
    }
}

// The processor may enlarge the spec it prepares with, but a new request is compared with the last
// request. Here 256 is prepared as 512; comparing the second 256 with 512 would prepare again and
// give a count of 2.
TEST (AfwPluginProcessor, SpecRequirementsChangeThePreparedSpecNotTheComparison)
{
    Processor processor;
    processor.doubleBlockSize = true;

    processor.prepareToPlay (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    EXPECT_EQ (processor.processSpec.maximumBlockSize, 512u);
    EXPECT_EQ (processor.lastRequestedSpec.maximumBlockSize, 256u);
    EXPECT_EQ (processor.prepareCount, 1);
}

// The cases fix the jump rule: a block is expected at the previous start plus the previous length
// if that block was playing, or at the same start if it was stopped. Up to 2 samples of difference
// are accepted, so after 0 + 512 a start of 514 passes and 515 is a jump.
TEST (AfwPluginProcessor, TransportFlagsFollowTheScriptedPlayHead)
{
    struct Block
    {
        juce::int64 timeInSamples;
        // This length counts for the next block's expected start, not for its own: a 256-sample
        // block at 0 puts the following 512-sample block at 256.
        int length;
        bool playing;
        double tempo;
        // Expected flags for this block alone. The first row of each case expects a tempo change
        // because 120 differs from a new processor's tempo, and a jump only if it does not start
        // at 0.
        bool jumped, started, tempoChanged;
    };

    struct Case
    {
        const char* name;
        std::vector<Block> blocks;
    };

    // The flags are read and cleared after every block, as the product's readers do.
    const std::vector<Case> cases{
        { "contiguous",
          { { 0, 512, true, 120, false, true, true },
            { 512, 512, true, 120, false, false, false },
            { 1024, 512, true, 120, false, false, false } } },
        { "jump", { { 0, 512, true, 120, false, true, true }, { 10000, 512, true, 120, true, false, false } } },
        { "stopped in place",
          { { 4096, 512, false, 120, true, false, true },
            { 4096, 512, false, 120, false, false, false },
            { 4096, 512, false, 120, false, false, false } } },
        { "2 samples off", { { 0, 512, true, 120, false, true, true }, { 514, 512, true, 120, false, false, false } } },
        { "3 samples off", { { 0, 512, true, 120, false, true, true }, { 515, 512, true, 120, true, false, false } } },
        { "block size shrinks",
          { { 0, 512, true, 120, false, true, true },
            { 512, 256, true, 120, false, false, false },
            { 768, 256, true, 120, false, false, false },
            { 1024, 512, true, 120, false, false, false } } },
        { "block size grows",
          { { 0, 256, true, 120, false, true, true },
            { 256, 512, true, 120, false, false, false },
            { 768, 512, true, 120, false, false, false } } },
        { "tempo change",
          { { 0, 512, true, 120, false, true, true },
            { 512, 512, true, 90, false, false, true },
            { 1024, 512, true, 90, false, false, false } } },
        { "stop and restart",
          { { 0, 512, true, 120, false, true, true },
            { 512, 512, false, 120, false, false, false },
            { 512, 512, true, 120, false, true, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor processor;
        ScriptedPlayHead playHead;
        // The processor keeps only the pointer, so the play head must stay alive for as long as
        // position requests are made.
        processor.setPlayHead (&playHead);

        for (size_t i = 0; i < c.blocks.size(); ++i)
        {
            SCOPED_TRACE ("block " + std::to_string (i));
            const auto& block = c.blocks[i];
            juce::AudioPlayHead::PositionInfo position;
            position.setTimeInSamples (block.timeInSamples);
            position.setIsPlaying (block.playing);
            position.setBpm (block.tempo);
            playHead.position = position;

            processor.storePlayheadInformation (block.length);

            EXPECT_EQ (processor.positionJumped.exchange (false), block.jumped);
            EXPECT_EQ (processor.startedPlaying.exchange (false), block.started);
            EXPECT_EQ (processor.tempoChanged.exchange (false), block.tempoChanged);
            EXPECT_EQ (processor.bpm.load(), block.tempo);
            EXPECT_EQ (processor.isPlaying.load(), block.playing);
        }
    }
}

TEST (AfwPluginProcessor, TransportKeepsWhatAPositionLacks)
{
    Processor processor;
    ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);

    juce::AudioPlayHead::PositionInfo full;
    full.setBpm (128.0);
    full.setTimeInSeconds (2.0);
    full.setTimeInSamples (96000);
    full.setPpqPosition (4.25);
    full.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 7, 8 });
    full.setIsPlaying (true);
    full.setIsRecording (true);
    full.setIsLooping (true);
    playHead.position = full;
    processor.storePlayheadInformation (512);

    // A position with nothing but flags leaves every value; no position at all leaves the flags too.
    playHead.position = juce::AudioPlayHead::PositionInfo();
    // The empty PositionInfo has all its flags false, so playing stops here, while the tempo,
    // times and time signature keep their last known values.
    processor.storePlayheadInformation (512);
    EXPECT_EQ (processor.bpm.load(), 128.0);
    EXPECT_EQ (processor.timeInSeconds.load(), 2.0);
    // This holds the start of the last known block, not its end: 96000 and not 96512.
    EXPECT_EQ (processor.lastTimeInSamples, 96000);
    EXPECT_EQ (processor.ppqPosition.load(), 4.25);
    EXPECT_EQ (processor.timeSignatureNumerator.load(), 7);
    EXPECT_EQ (processor.timeSignatureDenominator.load(), 8);
    EXPECT_FALSE (processor.isPlaying.load());

    // Playing is switched on again first; otherwise the flags would already be false and the next
    // step could not show that they are kept.
    playHead.position = full;
    processor.storePlayheadInformation (512);
    playHead.position = {};
    processor.storePlayheadInformation (512);
    EXPECT_TRUE (processor.isPlaying.load());
    EXPECT_TRUE (processor.isRecording.load());
    EXPECT_TRUE (processor.isLooping.load());
    // Nothing in this test clears the flag, so a start stays marked until a reader takes it.
    EXPECT_TRUE (processor.startedPlaying.load());

    // Having no play head set must behave like a play head without a position: the stored
    // transport stays as it was.
    processor.setPlayHead (nullptr);
    processor.storePlayheadInformation (512);
    EXPECT_TRUE (processor.isPlaying.load());
}

TEST (AfwPluginProcessor, ABlockInReplaceModeAllocatesNothing)
{
    Processor processor (ModulationSetup{ 1, 7, 3, false });
    // Assignment values count from 1, with 0 for none, so 4 picks source 3 and the 1 below picks
    // source 0.
    processor.set ("assignationAssign0", 4.0f);
    processor.set ("assignationAssign2", 1.0f);
    ScriptedPlayHead playHead;
    juce::AudioPlayHead::PositionInfo position;
    position.setTimeInSamples (0);
    position.setBpm (120.0);
    playHead.position = position;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // The first block runs before counting starts, so one-off allocations on first use are left
    // out and only steady running is measured.
    processor.processBlock (buffer, midi);

    // Create the counter after all the setup, which allocates. Keep traces and string building out
    // of the loop below, since their own allocations could be counted too.
    tf::AllocationCounter counter;
    for (int block = 0; block < 4; ++block)
    {
        processor.processBlock (buffer, midi);
        for (auto slider : { destinations::cutoff, destinations::level, destinations::amount })
            processor.mirror.getModulated (slider, 512, 0);
    }
    EXPECT_EQ (counter.getCount(), 0);
}
