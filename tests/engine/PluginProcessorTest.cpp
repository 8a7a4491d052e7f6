/*
 * Drives the complete plugin processor the way a host would: set parameters, run blocks of
 * synthetic audio, then compare the output, the saved state or the display feeds with what the
 * settings imply. Most tests own a Chain, a processor prepared at 48 kHz, and pass noise or a tone
 * through it in place. Changes to parameters and paths reach the engine while blocks run, so tests
 * run audio between a change and its check, and level checks skip the first part where fades are
 * still moving. State tests save from one instance and load into a second, so nothing can be
 * carried over except through the bytes.
 */
#include "engine/PluginProcessor.h"
#include "HexagonTestSupport.h"
#include "engine/Utils.h"
#include "support/AllocationCounter.h"
#include "support/PreparedProduct.h"
#include "support/ProductPresets.h"
#include "support/ThreadCpuMilliseconds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// Chain prepares with this rate, and the tests turn times into sample counts with it, for example
// rate / 5 is 9600 samples or 200 ms.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Pink noise (Paul Kellet's economy filter) around -12 dBFS, different in each channel.
juce::AudioBuffer<float> pinkNoise (int channels, int samples, juce::int64 seed = 7)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // One generator serves all channels in turn, so channel 1 continues the sequence where channel
    // 0 stopped and the two differ. The same seed gives the same buffer again, which lets tests
    // compare instances.
    juce::Random random (seed);
    for (int channel = 0; channel < channels; ++channel)
    {
        // The filter memory starts at zero for each channel, so no channel's start depends on the
        // end of the one before.
        float b0 = 0, b1 = 0, b2 = 0;
        for (int i = 0; i < samples; ++i)
        {
            // nextFloat gives 0 up to but not including 1; this spreads it over -1 to 1 so the
            // noise has no offset.
            const auto white = random.nextFloat() * 2.0f - 1.0f;
            b0 = 0.99765f * b0 + white * 0.0990460f;
            b1 = 0.96300f * b1 + white * 0.2965164f;
            b2 = 0.57000f * b2 + white * 1.0526913f;
            buffer.setSample (channel, i, 0.08f * (b0 + b1 + b2 + white * 0.1848f));
        }
    }
    return buffer;
}

// Averages the squares over all channels together and takes 10 log10, since a square is already a
// power. The tests subtract two results, so the absolute level of the noise cancels out. Pure
// silence gives minus infinity, and length must not be zero.
float rmsDb (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = start; i < start + length; ++i)
            sum += (double)buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return (float)(10.0 * std::log10 (sum / (buffer.getNumChannels() * length)));
}

// Adds block-wise processing to the prepared processor. The maximum block given here is what the
// processor is prepared for; run can still be told to send longer or shorter host blocks.
struct Chain : tf::PreparedProduct
{
    explicit Chain (int maximumBlock = blockSize)
        : PreparedProduct (rate, maximumBlock)
    {
    }

    // Processes the buffer in place, in host blocks of the given size.
    void run (juce::AudioBuffer<float>& buffer, int hostBlock = blockSize)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += hostBlock)
        {
            // The last block takes what is left: 96000 samples in blocks of 333 make 288 full
            // blocks and one of 96.
            const auto length = juce::jmin (hostBlock, buffer.getNumSamples() - start);
            // The view refers to the caller's samples without copying them, so what processBlock
            // writes lands directly in buffer.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
            processor.processBlock (view, midi);
        }
    }
};

// The largest jump between neighbouring samples in [start, end), used as a measure for clicks. The
// first sample has no predecessor, so a start of 0 begins at 1; a later start includes the step
// into it.
float maxStep (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    float largest = 0.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = juce::jmax (1, start); i < end; ++i)
            largest =
                juce::jmax (largest, std::abs (buffer.getSample (channel, i) - buffer.getSample (channel, i - 1)));
    return largest;
}
} // namespace

// Covers two ways of doing nothing: the chain running at its defaults, which may round in the last
// bits, and the global switch off, which must return the input bit for bit.
TEST (PluginProcessorChain, DefaultSettingsAndGlobalSwitchOffLeaveTheSignalAlone)
{
    const auto input = pinkNoise (2, (int)rate * 2);

    Chain neutral;
    auto output = input;
    neutral.run (output);
    float largest = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (output.getSample (channel, i) - input.getSample (channel, i)));
    // Measured 3e-8: float rounding of the global cross-fade's dry/processed mix while it fades in after preparation.
    EXPECT_LE (largest, 1.0e-7f);

    // Switched off with a gain that would show: once the fade has settled, not one bit changes.
    Chain off;
    off.set ("inputGain", -12.0f);
    // The parameter reads the other way round from its name: 0 passes the dry signal and 1 runs
    // the chain.
    off.set ("bypass", 0.0f);
    // 200 ms of other noise lets the cross-fade finish, so that the bit-exact comparison below
    // starts with the dry signal alone.
    auto settle = pinkNoise (2, (int)rate / 5, 3);
    off.run (settle);
    auto passed = input;
    // 333 does not divide the length and differs from the prepared 512, so the dry path is also
    // tried with odd block sizes and a short last block.
    off.run (passed, 333);
    // Comparing bytes is stricter than comparing floats: even a change from 0 to -0 would fail.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (passed.getReadPointer (channel), input.getReadPointer (channel),
                                sizeof (float) * (size_t)input.getNumSamples()),
                   0);
}

TEST (PluginProcessorChain, GainsAndLimiter)
{
    const auto input = pinkNoise (2, (int)rate);

    Chain lowered;
    lowered.set ("inputGain", -6.0f);
    auto quieter = input;
    lowered.run (quieter);
    // Leaves out the first 200 ms, where the gain and the global fade may still be moving, and
    // measures the remaining 38400 samples.
    const auto from = (int)rate / 5, length = input.getNumSamples() - from;
    EXPECT_NEAR (rmsDb (quieter, from, length) - rmsDb (input, from, length), -6.0f, 0.01f);

    // +12 dB pushes the noise far past full scale; the limiter holds it at 0 dBFS once its 50 ms fade is over.
    Chain limited;
    limited.set ("outputGain", 12.0f);
    limited.set ("limiter", 1.0f);
    auto loud = input;
    // A factor of 4 is about +12 dB on top of the +12 dB output gain, so the noise would leave the
    // chain some 24 dB louder without the limiter.
    loud.applyGain (4.0f);
    const auto peakIn = loud.getMagnitude (0, loud.getNumSamples());
    limited.run (loud);
    // 100 ms, or 4800 samples, is twice the limiter's fade, so no sample from the fade is
    // measured.
    const auto settled = (int)(0.1 * rate);
    // Checks the test's own premise: +12 dB is a factor of about 3.98, so a peak that passes with
    // 3.9 really would exceed full scale without the limiter.
    EXPECT_GT (peakIn * 3.9f, 1.0f);
    // The limiter's float dB round trip lands up to 2 ulps above 1.0 (+0.000002 dB): pinned, not more.
    EXPECT_LE (loud.getMagnitude (settled, loud.getNumSamples() - settled), 1.0f + 3.0e-7f);
    // The lower bound keeps the limit above from being met by silence or by far too much
    // reduction.
    EXPECT_GT (loud.getMagnitude (settled, loud.getNumSamples() - settled), 0.9f);
}

// Tries both directions of the switch. While the output moves between x and a quieter copy of x,
// its steps should stay within those of x; a hard change would add a jump of its own.
TEST (PluginProcessorChain, GlobalSwitchFadesWithoutAClick)
{
    // A strong processed difference (-24 dB) makes any jump between dry and processed show.
    for (const auto switchOn : { false, true })
    {
        // A new chain starts on the opposite side and runs 200 ms there, so the only fade in the
        // measured buffer is the one the switch causes.
        Chain chain;
        chain.set ("inputGain", -24.0f);
        chain.set ("bypass", switchOn ? 0.0f : 1.0f);
        auto warmUp = pinkNoise (2, (int)rate / 5, 11);
        chain.run (warmUp);

        chain.set ("bypass", switchOn ? 1.0f : 0.0f);
        const auto input = pinkNoise (2, (int)rate / 5, 12);
        auto output = input;
        // Short blocks spread the fade over many processBlock calls, so a jump at a block edge
        // would show as well.
        chain.run (output, 64);

        // 50 ms is 2400 samples, and one more block of 64 allows for where the fade starts: 2464
        // in all.
        const auto fadeEnd = (int)(0.05 * rate) + 64;
        EXPECT_LE (maxStep (output, 0, fadeEnd), maxStep (input, 0, fadeEnd) * 1.001f) << switchOn;

        // The fade really ran: the end is the other side of the switch.
        const auto tail = input.getNumSamples() - fadeEnd;
        // Measured against the same stretch of the input, so the level of this piece of noise
        // drops out: about -24 dB when switched on, 0 dB when switched off.
        const auto change = rmsDb (output, fadeEnd, tail) - rmsDb (input, fadeEnd, tail);
        EXPECT_NEAR (change, switchOn ? -24.0f : 0.0f, 0.1f) << switchOn;
    }
}

// A block longer than the prepared maximum must give the same audio as the same samples sent in
// blocks that fit.
TEST (PluginProcessorChain, HostBlocksLongerThanPreparedGoThroughInPieces)
{
    // 5120 samples are five blocks of 1024 or twenty of 256, so neither run ends in a short block.
    const auto input = pinkNoise (2, 5120);

    // Prepared for 256, given 1024 at once; another instance given the same audio in prepared-size blocks.
    Chain whole (256), pieces (256);
    for (auto* chain : { &whole, &pieces })
    {
        chain->set ("outputGain", -3.0f);
        chain->set ("distortiondistodrive", 0.6f);
    }

    auto a = input, b = input;
    whole.run (a, 1024);
    pieces.run (b, 256);

    // ASSERT stops at the first sample that differs and names it, where EXPECT could report
    // thousands.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (a.getSample (channel, i), b.getSample (channel, i), 1.0e-6f) << i;
}

// No block runs between the change and the save, so the save itself must pick up the newest value
// instead of waiting for audio.
TEST (PluginProcessorState, ASaveRightAfterAChangeHoldsIt)
{
    Chain chain;
    chain.set ("outputGain", -7.5f);

    juce::MemoryBlock state;
    chain.processor.getStateInformation (state);
    // The data begins with JUCE's header for XML in binary form, four marker bytes and a four-byte
    // length, so a state with content is longer than 8 bytes.
    ASSERT_GT (state.getSize(), 8u);
    const auto* bytes = static_cast<const juce::uint8*> (state.getData());
    // JUCE's marker 0x21324356 stored lowest byte first. Hosts keep these bytes in their projects,
    // so the container must stay as it is.
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TorvelFerranes"));
    auto* entry = xml->getChildByAttribute ("id", "outputGain");
    ASSERT_NE (entry, nullptr);
    EXPECT_NEAR (entry->getDoubleAttribute ("value"), -7.5, 1.0e-3);

    // A restore brings the gain back and the chain follows it in its next blocks.
    chain.set ("outputGain", 0.0f);
    // The gain was just moved to 0 dB, so the -7.5 dB measured below can come only from the
    // restored state.
    chain.processor.setStateInformation (state.getData(), (int)state.getSize());
    auto buffer = pinkNoise (2, (int)rate / 2);
    const auto input = buffer;
    chain.run (buffer);
    const auto from = (int)rate / 5, length = buffer.getNumSamples() - from;
    EXPECT_NEAR (rmsDb (buffer, from, length) - rmsDb (input, from, length), -7.5f, 0.05f);
}

// Moves parameters between blocks and counts the heap allocations made inside processBlock over
// 400 blocks. An allocation can block the audio thread for an unbounded time, so the total must be
// exactly zero.
TEST (PluginProcessorChain, ProcessingAllocatesNothingWhileParametersMove)
{
    Chain chain;
    // These are left out of the random moves below and switched between the plain values 0 and 1
    // instead, one of them every 40 blocks. For the gains that means 0 or 1 dB.
    const juce::StringArray ids{ "inputGain", "outputGain", "limiter", "bypass", "hppre", "lppre", "peakPre" };
    auto buffer = pinkNoise (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (5);
    std::int64_t allocations = 0;

    for (int block = 0; block < 400; ++block)
    {
        // Every fifth block about 30% of the parameters jump to a random normalised value. The
        // cast result is used directly, so every parameter must carry an ID.
        if (block % 5 == 0)
            for (auto& parameter : chain.processor.getParameters())
                if (random.nextFloat() < 0.3f &&
                    !ids.contains (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID))
                    parameter->setValueNotifyingHost (random.nextFloat());

        if (block % 40 == 0)
            chain.set (ids[random.nextInt (ids.size())], random.nextBool() ? 1.0f : 0.0f);

        // Created just before the call and read just after it, so allocations by the parameter
        // changes above and by the new noise below do not count.
        tf::AllocationCounter counter;
        chain.processor.processBlock (buffer, midi);
        allocations += counter.getCount();

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
        // The block was processed in place, so fresh noise replaces it. The block number as the
        // seed makes each run of the test identical.
        buffer = pinkNoise (2, blockSize, block);
    }

    EXPECT_EQ (allocations, 0);
}

// Prepares one instance again and again without replacing it, over three rates and six block sizes
// from 32 to 1024, so state left from a former format could show up as a value that is not finite.
// The loop's rate hides the constant of the same name.
TEST (PluginProcessorChain, ReprepareAtEveryFormat)
{
    Chain chain;
    chain.set ("distortiondistodrive", 0.7f);
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (int block = 32; block <= 1024; block *= 2)
        {
            // The processor is told the format before prepareToPlay, the order JUCE expects from a
            // host, so code that asks for the rate or block size while preparing sees the new one.
            chain.processor.setRateAndBufferSizeDetails (rate, block);
            chain.processor.prepareToPlay (rate, block);
            auto buffer = pinkNoise (2, block * 8);
            chain.run (buffer, block);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << rate << " " << block;
        }
}

TEST (PluginProcessorChain, MonoInputFeedsBothOutputs)
{
    // Built by hand instead of through Chain because the bus layout has to be chosen before the
    // processor is prepared.
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (owner->setBusesLayout (layout));
    owner->setRateAndBufferSizeDetails (rate, blockSize);
    owner->prepareToPlay (rate, blockSize);

    auto& processor = *getSolvaneAudioProcessor (owner.get());
    auto* gain = processor.valueTreeState.getParameter ("inputGain");
    // The host-side call takes a normalised value, so -6 dB is converted through the parameter's
    // range first.
    gain->setValueNotifyingHost (gain->convertTo0to1 (-6.0f));

    const auto input = pinkNoise (1, blockSize * 48);
    juce::AudioBuffer<float> buffer (2, input.getNumSamples());
    juce::MidiBuffer midi;
    juce::Random random (3);
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start, blockSize);
        // Only channel 0 gets the input. Channel 1 is filled with noise next, so using it by
        // mistake would break both checks at the end.
        view.copyFrom (0, 0, input, 0, start, blockSize);
        for (int i = 0; i < blockSize; ++i)
            view.setSample (1, i, random.nextFloat()); // whatever the host left in the unused input
        processor.processBlock (view, midi);
    }

    const auto from = (int)rate / 5;
    for (int i = from; i < input.getNumSamples(); ++i)
    {
        // Exact equality is right here, as both outputs should carry the same signal; the
        // comparison with the input needs a tolerance for the gain's rounding.
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << i;
        ASSERT_NEAR (buffer.getSample (0, i), input.getSample (0, i) * juce::Decibels::decibelsToGain (-6.0f), 1.0e-5f);
    }
}

// The state ends with the three path trees; a loaded state hands them to the hexagon engine, so saving the new
// instance gives the same bytes, and the live parameter tree never holds them.
TEST (PluginProcessorState, PathTreesTravelWithTheState)
{
    // A scripted gesture, one cursor position per block, the button held in its middle, recorded in an instance of
    // its own (its magnet moves the channel values, which would make the states differ).
    Chain recorder;
    auto& recording = recorder.processor.getSolvaneProcessor();
    // Armed before the loop, so each of the 24 blocks records one point; the count is checked at
    // the end of the test.
    recorder.set ("timelinearmRecord", 1.0f);
    for (int k = 0; k < 24; ++k)
    {
        recording.setMousePosition ({ 0.6f * std::sin ((float)k * 0.3f), 0.4f * std::cos ((float)k * 0.2f) });
        // True for k from 9 to 15, so the gesture holds both changes of the button as well as
        // points without it.
        recording.setMouseState (k > 8 && k < 16);
        auto block = pinkNoise (2, blockSize, k);
        recorder.run (block);
    }
    recorder.set ("timelinearmRecord", 0.0f);
    auto stopBlock = pinkNoise (2, blockSize);
    // One more block after disarming lets the engine notice that recording has ended before the
    // path is read.
    recorder.run (stopBlock);

    Chain first;
    auto& engine = first.processor.getSolvaneProcessor();
    engine.setNewRecordedPath (recording.serializeRecordedPath());
    juce::ValueTree drawn ("magnetDrawnPath");
    // Each row is an anchor's x and y followed by its control point's x and y.
    const float anchors[][4] = { { -0.5f, 0.0f, 0.0f, 0.0f },
                                 { 0.0f, 0.5f, -0.4f, 0.45f },
                                 { 0.5f, 0.0f, 0.4f, 0.45f } };
    for (const auto& a : anchors)
        drawn.appendChild (juce::ValueTree ("point", { { "pointx", a[0] },
                                                       { "pointy", a[1] },
                                                       { "controlx", a[2] },
                                                       { "controly", a[3] },
                                                       { "mouseClicked", false } }),
                           nullptr);
    engine.setNewDrawnPath (drawn);
    juce::ValueTree curve ("timelinePath");
    // The third value is the area under the curve up to that point: (0.2 + 1.0) / 2 * 0.5 = 0.3,
    // then 0.3 + (1.0 + 0.4) / 2 * 0.5 = 0.65. Values that did not fit the curve could come back
    // changed and break the byte comparison.
    for (const auto& [x, y, area] : { std::array<double, 3>{ 0.0, 0.2, 0.0 }, { 0.5, 1.0, 0.3 }, { 1.0, 0.4, 0.65 } })
        curve.appendChild (
            juce::ValueTree ("point", { { "pointx", x }, { "pointy", y }, { "distanceFromStart", area } }), nullptr);
    engine.setNewTimelinePath (curve);
    auto buffer = pinkNoise (2, blockSize);
    first.run (buffer);

    juce::MemoryBlock state;
    first.processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
    ASSERT_NE (xml, nullptr);
    // The paths are found by counting from the end, so the check holds however many parameters are
    // saved before them.
    const auto count = xml->getNumChildElements();
    ASSERT_GE (count, 3);
    EXPECT_TRUE (xml->getChildElement (count - 3)->hasTagName ("magnetPath"));
    EXPECT_TRUE (xml->getChildElement (count - 2)->hasTagName ("magnetDrawnPath"));
    EXPECT_TRUE (xml->getChildElement (count - 1)->hasTagName ("timelinePath"));
    EXPECT_EQ (xml->getChildElement (count - 2)->getNumChildElements(), 3);
    EXPECT_FALSE (first.processor.valueTreeState.state.getChildWithName ("magnetDrawnPath").isValid());

    Chain second;
    second.processor.setStateInformation (state.getData(), (int)state.getSize());
    auto again = pinkNoise (2, blockSize);
    // A block lets the engine take over the loaded paths, so the second save is written from what
    // the engine holds.
    second.run (again);
    EXPECT_FALSE (second.processor.valueTreeState.state.getChildWithName ("magnetDrawnPath").isValid());

    juce::MemoryBlock secondState;
    second.processor.getStateInformation (secondState);
    // Compares size and content of the whole state, parameters included. That is why the recording
    // was made in another instance: the magnet's effect on the channels would differ between the
    // two.
    EXPECT_TRUE (secondState == state);

    // The recording comes back sample for sample, at the rate it was made at.
    const auto recorded = recording.getRecording();
    const auto loaded = second.processor.getSolvaneProcessor().getRecording();
    ASSERT_EQ (recorded.points.size(), 24u);
    ASSERT_EQ (loaded.points.size(), recorded.points.size());
    EXPECT_EQ (loaded.sampleRate, rate);
    for (size_t i = 0; i < recorded.points.size(); ++i)
    {
        EXPECT_EQ (loaded.points[i].position, recorded.points[i].position) << i;
        EXPECT_EQ (loaded.points[i].samplePosition, recorded.points[i].samplePosition) << i;
        EXPECT_EQ (loaded.points[i].mouseClicked, recorded.points[i].mouseClicked) << i;
    }
    EXPECT_EQ (second.processor.getSolvaneProcessor().serializeTimelinePath().getNumChildren(), 3);
}

// With the global switch off no block runs the hexagon engine, so loaded paths wait for it; a save in between
// still holds them, and once switched on the engine plays them.
TEST (PluginProcessorState, PathsLoadedWhileSwitchedOffAreSavedAsLoaded)
{
    // Joins the three path elements as text and leaves the parameters out, so flipping the global
    // switch does not affect the comparison. All three elements must be present in the state.
    const auto pathsOf = [] (PluginAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
        juce::String text;
        for (const auto* name : { "magnetPath", "magnetDrawnPath", "timelinePath" })
            text << xml->getChildByName (name)->toString();
        return text;
    };

    Chain first;
    tf::product::setPaths (first.processor, 1.0f);
    // Set after setPaths, so that the recording has a known length of two points, which the last
    // check relies on.
    first.processor.getSolvaneProcessor().setNewRecordedPath (
        juce::ValueTree ("magnetPath", { { "sampleRate", 48000.0 } },
                         { juce::ValueTree ("point", { { "x", 0.1 }, { "y", 0.2 }, { "samplePosition", 0 } }),
                           juce::ValueTree ("point", { { "x", 0.3 }, { "y", -0.2 }, { "samplePosition", 4800 } }) }));
    first.set ("bypass", 0.0f);
    auto buffer = pinkNoise (2, blockSize);
    first.run (buffer);
    juce::MemoryBlock state;
    first.processor.getStateInformation (state);
    const auto paths = pathsOf (first.processor);
    // Makes sure there is something to compare: without this, two states with empty paths would
    // also be equal. The recording's points start with x, so the match comes from a drawn or
    // timeline point.
    ASSERT_TRUE (paths.contains ("<point pointx"));

    Chain second;
    second.processor.setStateInformation (state.getData(), (int)state.getSize());
    second.run (buffer);
    EXPECT_EQ (pathsOf (second.processor), paths);
    // Still empty, since no block has run the engine; the save above found the paths where they
    // wait.
    EXPECT_EQ (second.processor.getSolvaneProcessor().getRecording().points.size(), 0u);

    second.set ("bypass", 1.0f);
    second.run (buffer);
    EXPECT_EQ (pathsOf (second.processor), paths);
    EXPECT_EQ (second.processor.getSolvaneProcessor().getRecording().points.size(), 2u);
}

// Path trees from a damaged state: values that are not numbers are refused, far ones clamped, missing ones zero, and
// an empty timeline curve leaves the current one; the parameters of the same state load, and both paths play.
TEST (PluginProcessorState, DamagedPathsInAStateAreRefusedOrClampedAndTheRestLoads)
{
    // Starts from a valid save and swaps only the path elements, so everything else in the state
    // is intact and must load.
    Chain first;
    first.set ("timelinelengthValue", 2500.0f);
    juce::MemoryBlock saved;
    first.processor.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int)saved.getSize());
    ASSERT_NE (xml, nullptr);

    // The flag deletes the removed elements, and the damaged ones then take their place instead of
    // standing beside them.
    for (const auto* name : { "magnetPath", "magnetDrawnPath", "timelinePath" })
        xml->removeChildElement (xml->getChildByName (name), true);
    for (const auto* text : { R"(<magnetPath sampleRate="nan">
                <point x="0.1" y="0.1" samplePosition="0"/>
                <point x="nan" y="0.1" samplePosition="100"/>
                <point x="1e30" y="-1e30" samplePosition="200" distanceFromStart="inf"/>
                <point x="0.2" y="inf" samplePosition="300"/>
                <point x="0.3" y="0.3" samplePosition="1e20"/>
                <point/>
                <point x="0.4" y="0.4" samplePosition="960" mouseClicked="1"/>
              </magnetPath>)",
                              R"(<magnetDrawnPath path="not a path">
                <point pointx="-0.5" pointy="0"/>
                <point pointx="nan" pointy="0.5" controlx="0" controly="0"/>
                <point pointx="1e30" pointy="0.5" controlx="0.2" controly="-1e30"/>
                <stray/>
              </magnetDrawnPath>)",
                              "<timelinePath/>" })
        xml->addChildElement (juce::parseXML (juce::String (text)).release());

    juce::MemoryBlock damaged;
    juce::AudioProcessor::copyXmlToBinary (*xml, damaged);
    Chain second;
    auto& engine = second.processor.getSolvaneProcessor();
    second.processor.setStateInformation (damaged.getData(), (int)damaged.getSize());
    auto buffer = pinkNoise (2, blockSize);
    second.run (buffer);

    EXPECT_FLOAT_EQ (engine.timelineParameters.getParameter (timeline::lengthValue), 2500.0f);
    const auto recording = engine.getRecording();
    EXPECT_EQ (recording.sampleRate, -1.0);
    // Of the seven points three remain: the first, the far one pulled in to (2, -2), and the last
    // at sample 960.
    ASSERT_EQ (recording.points.size(), 3u);
    EXPECT_EQ (recording.points[1].position, juce::Point<float> (2.0f, -2.0f));
    EXPECT_EQ (recording.points[2].samplePosition, 960);
    // The far point was saved with an infinite distance, which must not survive even though the
    // point itself is kept.
    for (const auto& point : recording.points)
        EXPECT_TRUE (std::isfinite (point.distanceFromStart));

    const auto drawn = engine.serializeDrawnPath();
    // The anchor with a nan is dropped and the one at 1e30 is clamped to 2. The stray element has
    // no coordinates and counts as an anchor at zero, which makes three.
    ASSERT_EQ (drawn.getNumChildren(), 3);
    EXPECT_EQ ((float)drawn.getChild (1)["pointx"], 2.0f);
    EXPECT_EQ ((float)drawn.getChild (1)["controly"], -2.0f);
    EXPECT_EQ ((float)drawn.getChild (2)["pointx"], 0.0f);
    EXPECT_EQ (engine.serializeTimelinePath().getNumChildren(), 2); // the constant speed it had

    second.set ("timelinesync", 0.0f);
    // Each pass below runs 20 blocks, about 213 ms, so a length of 50 ms takes playback through
    // the path several times, including its wrap from end to start.
    second.set ("timelinelengthValue", 50.0f);
    second.set ("timelineplay", 1.0f);
    for (const auto draw : { 0.0f, 1.0f })
    {
        second.set ("timelinedraw", draw);
        for (int b = 0; b < 20; ++b)
        {
            second.run (buffer);
            const auto magnet = engine.getMagnetPosition().position;
            ASSERT_TRUE (std::isfinite (magnet.x) && std::isfinite (magnet.y)) << "draw " << draw << ", block " << b;
        }
    }
}

// Long paths in a state load in time proportional to their points, so a host's scan never hangs on one. A drawn
// path longer than the editor can make is refused and the current one stays; the other two paths load. Most of the
// time left is the parsing of the XML text.
TEST (PluginProcessorState, LongPathsInAStateLoadQuickly)
{
    // Writes a state with paths of the given lengths by refilling the path elements of a fresh
    // save. A length of 0 leaves that element in place but empty.
    const auto stateWith = [] (int recordedPoints, int drawnAnchors, int timelinePoints)
    {
        Chain source;
        juce::MemoryBlock saved;
        source.processor.getStateInformation (saved);
        auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int)saved.getSize());

        struct Path
        {
            const char* name;
            int points;
            std::function<void (juce::XmlElement&, int)> fill;
        };
        const Path paths[] = {
            { "magnetPath", recordedPoints,
              [] (juce::XmlElement& point, int k)
              {
                  point.setAttribute ("x", 0.8 * std::sin (k * 0.37));
                  point.setAttribute ("y", 0.8 * std::cos (k * 0.23));
                  point.setAttribute ("samplePosition", k * 100);
              } },
            { "magnetDrawnPath", drawnAnchors,
              [] (juce::XmlElement& point, int k)
              {
                  point.setAttribute ("pointx", 0.8 * std::sin (k * 0.37));
                  point.setAttribute ("pointy", 0.8 * std::cos (k * 0.23));
                  point.setAttribute ("controlx", 0.1 * std::sin (k * 1.3));
                  point.setAttribute ("controly", 0.1 * std::cos (k * 1.7));
              } },
            { "timelinePath", timelinePoints,
              [timelinePoints] (juce::XmlElement& point, int k)
              {
                  // Runs from 0 to just below 1 in rising order, while the height stays between
                  // 0.1 and 0.9, so the values are ordinary ones and only their number is unusual.
                  point.setAttribute ("pointx", (double)k / timelinePoints);
                  point.setAttribute ("pointy", 0.5 + 0.4 * std::sin (k * 0.01));
              } },
        };
        for (const auto& path : paths)
        {
            auto* element = xml->getChildByName (path.name);
            element->deleteAllChildElements();
            // Prepended from the last point on: appending walks the list of children each time.
            for (int k = path.points; --k >= 0;)
            {
                // The parent element takes ownership when the point is prepended, so it is not
                // deleted here.
                auto* point = new juce::XmlElement ("point");
                path.fill (*point, k);
                element->prependChildElement (point);
            }
        }

        juce::MemoryBlock bytes;
        juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
        return bytes;
    };

    Chain chain;
    auto& engine = chain.processor.getSolvaneProcessor();
    auto buffer = pinkNoise (2, blockSize);
    // Times only setStateInformation, in CPU time of this thread, so a busy machine disturbs it
    // little. Building the state happens before the call. The block afterwards is untimed and lets
    // the engine take the paths before they are counted.
    const auto load = [&] (const juce::MemoryBlock& bytes)
    {
        const auto elapsed = tf::threadCpuMilliseconds (
            [&] { chain.processor.setStateInformation (bytes.getData(), (int)bytes.getSize()); });
        chain.run (buffer);
        return elapsed;
    };

    EXPECT_LT (load (stateWith (0, 2000, 0)), 100.0);
    EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), 2000);

    // 100000 anchors are refused, so the 2000 from the load before must still be there. The three
    // loads build on each other and cannot be reordered.
    EXPECT_LT (load (stateWith (0, 100000, 0)), 1000.0);
    EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), 2000);

    EXPECT_LT (load (stateWith (100000, 100000, 100000)), 3000.0);
    EXPECT_EQ (engine.serializeDrawnPath().getNumChildren(), 2000);
    EXPECT_EQ (engine.getRecording().points.size(), 100000u);
    EXPECT_EQ (engine.serializeTimelinePath().getNumChildren(), 100000);
}

namespace
{
// The offset is the position of the first sample in a longer tone. Passing block * blockSize keeps
// the phase continuous; restarting at zero in each block could add jumps that smear the spectrum.
juce::AudioBuffer<float> sine (float frequency, float amplitude, int samples, int offset = 0)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        const auto value =
            amplitude * std::sin (juce::MathConstants<float>::twoPi * frequency * (float)(i + offset) / (float)rate);
        buffer.setSample (0, i, value);
        buffer.setSample (1, i, value);
    }
    return buffer;
}

int loudestBin (Analyser<float>& analyser)
{
    // The analyser's own thread updates the spectrum, so the lock is held for the whole search.
    const juce::ScopedLock lock (analyser.getPathLock());
    const auto* spectrum = analyser.getAveragedSpectrum();
    return (int)(std::max_element (spectrum, spectrum + Analyser<float>::numBins) - spectrum);
}

// Polls for up to 300 * 10 ms, about three seconds, and returns false after that, so a stalled
// analyser fails the test instead of hanging it.
bool waitForSpectrum (Analyser<float>& analyser)
{
    for (int tries = 0; tries < 300; ++tries)
    {
        if (analyser.takeNewData())
        {
            // Let the thread finish whatever frames are still queued.
            juce::Thread::sleep (100);
            return true;
        }
        juce::Thread::sleep (10);
    }
    return false;
}

// Lays the record out as one list of floats so that two records can be compared with a single
// operator. A field that is not added here can change without the blob test noticing.
std::vector<float> flatten (const Plugin::BlobParameters& p)
{
    std::vector<float> values;
    const auto add3 = [&values] (const glm::vec3& v) { values.insert (values.end(), { v.x, v.y, v.z }); };
    for (const auto& v : { p.background, p.warp, p.increment, p.warpDirection, p.rippleSpeed, p.lightPosition,
                           p.lightTarget, p.lightColor, p.ambientColor, p.brightness, p.contrast })
        add3 (v);
    for (const auto& v : p.colors)
        add3 (v);
    values.insert (values.end(),
                   { p.wobbleScale, p.fresnelBias, p.fresnelScale, p.fresnelPower, p.lightIntensity, p.ambientIntensity,
                     p.shininess, p.reflectivity, p.emissionIntensity, p.colorGap, p.blurIntensity });
    return values;
}
} // namespace

// Each tap holds every processed sample exactly once, and both analysers show a 1 kHz tone in its own bin.
TEST (PluginProcessorFeeds, TapsAndAnalysersReceiveEveryBlockOnce)
{
    Chain chain;
    constexpr int blocks = 24;
    for (int block = 0; block < blocks; ++block)
    {
        auto buffer = sine (1000.0f, 0.25f, blockSize, block * blockSize);
        chain.run (buffer);
    }

    auto& p = chain.processor;
    // Nothing reads the taps during the test, so all 24 * 512 = 12288 samples must still be
    // waiting: fewer means a lost block, more a repeated one.
    for (auto* tap :
         { &p.getCrusherInputTap(), &p.getCrusherOutputTap(), &p.getDriveInputTap(), &p.getDriveOutputTap() })
        EXPECT_EQ (tap->getNumReady(), blocks * blockSize);

    // Bins are rate / fftSize apart. With an FFT of 4096, for instance, 1 kHz would fall at 85.3
    // and so in bin 85.
    const auto expectedBin = (int)std::lround (1000.0 * Analyser<float>::fftSize / rate);
    for (auto* analyser : { &p.getPeakAnalyser(), &p.getFilterAnalyser() })
    {
        ASSERT_TRUE (waitForSpectrum (*analyser));
        EXPECT_EQ (loudestBin (*analyser), expectedBin);
    }
}

// The crush value follows the bitcrusher's section: the coarser of depth and rate, times the mix (no dynamics).
TEST (PluginProcessorFeeds, CrushValueFollowsTheBitcrusherSettings)
{
    Chain chain;
    chain.set ("bitcrushbitcrusherBypass", 1.0f);
    chain.set ("bitcrushbitDynamic", 0.0f);
    // With 0.25 and 0.5 the larger value wins, and the mix halves it: 0.5 * 0.5 = 0.25. Taking the
    // smaller one would give 0.125, so the check tells the two apart.
    chain.set ("bitcrushBit Depth", 0.25f);
    chain.set ("bitcrushSample Rate", 0.5f);
    chain.set ("bitcrushMix", 0.5f);
    auto buffer = pinkNoise (2, blockSize * 40);
    chain.run (buffer);
    EXPECT_NEAR (chain.processor.getCrushValue(), 0.25f, 1.0e-4f);
}

// The blob record is rebuilt from the processor's own section mirrors while audio runs.
TEST (PluginProcessorFeeds, BlobRecordFollowsTheEffectSettings)
{
    Chain chain;
    auto buffer = pinkNoise (2, blockSize * 20);
    chain.run (buffer);
    const auto before = flatten (chain.processor.getBlobPublisher().read());

    chain.set ("bitcrushbitcrusherBypass", 1.0f);
    chain.set ("bitcrushBit Depth", 1.0f);
    chain.set ("bitcrushMix", 1.0f);
    chain.set ("distortiondistodrive", 0.9f);
    buffer = pinkNoise (2, blockSize * 20, 3);
    chain.run (buffer);
    // Checks only that the record changed, not how, so the look of the blob can be tuned without
    // touching this test.
    EXPECT_NE (flatten (chain.processor.getBlobPublisher().read()), before);
}

// The whole modulation path: a magnet held at corner k pulls hexagon channel k out, and the Distortion drive follows
// that channel exactly when the host assigns it source k; with "NONE" its modulation stays empty. The destination's
// meter shows the replacing value (min + channel * (max - min) + 1) / 2.
TEST (PluginProcessorChain, AssignedDestinationFollowsTheHexagonChannelItsMagnetPullsOut)
{
    constexpr int drive = 6;
    constexpr float min = 0.2f, max = 0.9f;
    const auto suffix = juce::String (drive);

    for (int source = 0; source < 6; ++source)
        for (const auto assigned : { true, false })
        {
            SCOPED_TRACE ("source " + juce::String (source) + (assigned ? " assigned" : " none"));
            Chain chain;
            chain.set ("slvrange", 1.0f);
            chain.set ("slvstrength", 1.0f);
            chain.set ("assignationMin" + suffix, min);
            chain.set ("assignationMax" + suffix, max);

            auto* assign = dynamic_cast<juce::AudioParameterChoice*> (
                chain.processor.valueTreeState.getParameter ("assignationAssign" + suffix));
            ASSERT_NE (assign, nullptr);
            // The choice is looked up by its text, so the test does not depend on the order of the
            // list. indexOf gives -1 for an unknown name, which the next check catches.
            const auto choice = assign->choices.indexOf (assigned ? "MODULATOR" + juce::String (source) : "NONE");
            ASSERT_GE (choice, 0);
            *assign = choice;

            const auto channel = [&]
            { return chain.processor.valueTreeState.getParameter ("Channel " + juce::String (source))->getValue(); };
            const auto meter = [&] { return chain.processor.modulationManager.getDataSource (drive)->level.load(); };
            // With min 0.2 and max 0.9 a channel at 0 gives (0.2 + 1) / 2 = 0.6 and one at 1 gives
            // (0.9 + 1) / 2 = 0.95. Without a source the meter stays at 0.5, the middle of its
            // scale.
            const auto expected = [&] (float value)
            { return assigned ? (min + value * (max - min) + 1.0f) * 0.5f : 0.5f; };

            juce::AudioBuffer<float> block (2, blockSize);
            const auto runBlock = [&]
            {
                // Processing is in place, so the block is cleared each time to keep the input
                // silent; what moves the channel is the magnet, not the audio.
                block.clear();
                chain.run (block);
            };

            // At rest the channel sits at its idle value and the meter already shows it (or nothing).
            for (int i = 0; i < 20; ++i)
                runBlock();
            const auto idle = channel();
            EXPECT_NEAR (meter(), expected (idle), 1.0e-3f);

            auto& hexagon = chain.processor.getSolvaneProcessor();
            hexagon.setMousePosition (tf::axisDirection (source));
            hexagon.setMouseState (true);

            int blocks = 0;
            // The count goes up only while the channel is still low, so reaching 2000 always means
            // it never got there. That limit is about 21 seconds of audio.
            while (channel() < 0.99f && ++blocks < 2000)
                runBlock();
            ASSERT_LT (blocks, 2000) << "channel never rose";

            // Past the channel smoothing, the meter holds the replacing value of the pulled-out channel.
            for (int i = 0; i < 40; ++i)
                runBlock();
            // Guards against a channel that was high from the start, for which the meter check
            // alone would prove nothing about the magnet.
            EXPECT_GT (channel(), idle + 0.4f);
            EXPECT_NEAR (meter(), expected (channel()), 1.0e-3f);
        }
}
