/*
 * Tests sample playback by writing WAV files of a known ramp, loading them into the layers of a
 * bank and playing them through a real voice in a pooled synth. Layer gains are 1 and the envelope
 * hooks are empty, so an output sample divided by the velocity tells which file position was read.
 * A test fills the bank first, then sends the note, then renders and compares with the ramp. The
 * cases cover looping and release, rate conversion and channel mixing, unusable files, empty
 * notes, and rendering without heap allocation while voices are stolen.
 */
#include "SynthTestHelpers.h"

#include "afw_synth/SamplerLayeredVoice.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace synth_test;
using afw::synth::SampleLayer;
using afw::synth::SamplerLayeredVoice;

namespace
{
// Sample i of the test material: distinct and linear, so a read position shows in the value.
float ramp (double position)
{
    // The added 1 keeps position 0 away from zero, so the first sample can't be mistaken for
    // silence. Being linear, the ramp also gives the exact result of linear interpolation:
    // position 0.5 yields 1.5 / 1024, midway between its neighbours.
    return static_cast<float> ((position + 1.0) / 1024.0);
}

// Leaves only the sample reading of the base class audible. With no envelope to end a note, a
// released voice plays on until its layer runs out.
class TestSamplerVoice : public SamplerLayeredVoice
{
public:
    explicit TestSamplerVoice (const SampleBank& bank)
        : SamplerLayeredVoice (bank)
    {
        for (auto& gain : layerGains)
            gain.setGainLinear (1.0f);
    }

    void startEnvelopes() override {}
    void releaseEnvelopes() override {}
    void resetEnvelopes() override {}
    void processLayer (juce::dsp::AudioBlock<float>, int, int, int) override {}
    void processVoice (int, int) override {}
    void renderInactive() override {}
};

// Gives each test a directory of its own and removes it with its contents on leaving the scope,
// even when a fatal assertion returns early.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("sampled-layers", "");
};

// Writes a 32-bit float WAV whose left channel is the ramp and whose right is half of it.
juce::File writeWav (const juce::File& file, int numChannels, double sampleRate, int length, int loopStart = -1,
                     int loopEnd = -1)
{
    juce::StringPairArray metadata;

    // A negative loopStart writes no loop metadata at all, which gives a file that plays once.
    if (loopStart >= 0)
    {
        metadata.set ("NumSampleLoops", "1");
        metadata.set ("Loop0Start", juce::String (loopStart));
        metadata.set ("Loop0End", juce::String (loopEnd));
    }

    juce::AudioBuffer<float> samples (numChannels, length);

    for (int i = 0; i < length; ++i)
        for (int channel = 0; channel < numChannels; ++channel)
            samples.setSample (channel, i, ramp (i) * (channel == 0 ? 1.0f : 0.5f));

    // A JUCE file output stream appends to an existing file, so old content has to go first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (numChannels), 32, metadata, 0));

    if (writer == nullptr)
        ADD_FAILURE() << "cannot write " << file.getFullPathName();
    else
        stream.release();

    // ADD_FAILURE doesn't leave the function, so the null check is needed again here. The writer
    // completes the file when it is destroyed on return, before the caller opens it.
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (samples, 0, length);

    return file;
}

void load (SampleLayer& layer, const juce::File& file)
{
    // The reader takes over the stream, and true has the stream deleted if the format can't be
    // opened. In that case the reader is null and setup receives a null pointer.
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    // The reader dies when this function returns, so setup must fetch all the audio it needs
    // during the call.
    layer.setup (reader.get());
}

// One sampler voice playing the bank's layer 0 at note 60.
struct Sampler
{
    Sampler (double sampleRate, int numOutputChannels, int numVoices = 1, int numPlaying = 1)
        : outputChannels (numOutputChannels)
    {
        // One layer for each MIDI note number, empty until a test loads it.
        bank[0].resize (128);

        for (int i = 0; i < numVoices; ++i)
        {
            voices.push_back (new TestSamplerVoice (bank));
            voices.back()->prepare ({ sampleRate, 512, static_cast<juce::uint32> (numOutputChannels) });
            synth.addVoice (voices.back());
        }

        addSoundForAllNotes (synth);
        synth.setCurrentPlaybackSampleRate (sampleRate);
        // Runs after the voices are added. Voices beyond numPlaying are spares that let a stolen
        // note fade while the new one starts.
        synth.setupVoiceManager (numPlaying);
    }

    // Renders numSamples in blocks of at most 512 and returns them.
    juce::AudioBuffer<float> play (int numSamples)
    {
        juce::AudioBuffer<float> output (outputChannels, numSamples);
        output.clear();

        for (int start = 0; start < numSamples; start += 512)
            synth.renderNextBlock (output, juce::MidiBuffer(), start, std::min (512, numSamples - start));

        return output;
    }

    // Declared before the synth so that it is destroyed after it, because the voices are
    // constructed on a reference to this bank.
    SamplerLayeredVoice::SampleBank bank;
    PooledSynth synth;
    // Extra pointers for inspecting the voices; the synth owns them.
    std::vector<TestSamplerVoice*> voices;
    int outputChannels;
};
} // namespace

TEST (SampledLayer, HeldNoteLoopsBetweenItsLoopPointsAndPlaysOutToTheEndAfterRelease)
{
    TempFolder temp;
    Sampler sampler (44100.0, 2);
    load (sampler.bank[0][60], writeWav (temp.folder.getChildFile ("loop.wav"), 2, 44100.0, 1000, 100, 200));
    ASSERT_EQ (sampler.bank[0][60].length, 1000);
    ASSERT_EQ (sampler.bank[0][60].loopStart, 100);
    ASSERT_EQ (sampler.bank[0][60].loopEnd, 200);

    // Held: samples 0 to 200, then 101 to 200 over and over (a 100-sample loop).
    sampler.synth.noteOn (1, 60, 1.0f);
    const auto held = sampler.play (1024);
    // Both loop ends count from the file: n = 200 reads 200, n = 201 jumps to 101, n = 300 reads
    // 200 again and n = 301 is back at 101.
    const auto heldPosition = [] (int n) { return n <= 200 ? n : 101 + (n - 201) % 100; };

    for (int n = 0; n < held.getNumSamples(); ++n)
    {
        ASSERT_NEAR (held.getSample (0, n), ramp (heldPosition (n)), 1.0e-6) << n;
        ASSERT_NEAR (held.getSample (1, n), 0.5f * ramp (heldPosition (n)), 1.0e-6) << n;
    }

    // Released: on from where it stands to the last sample, then silence and the voice stops.
    sampler.synth.noteOff (1, 60, 1.0f, true);
    const auto released = sampler.play (1024);
    // (1024 - 201) % 100 is 23, so playback resumes at 124. That leaves 876 samples up to index
    // 999, and the remaining 148 of the block must be silent.
    const int from = heldPosition (1024);

    for (int n = 0; from + n < 1000; ++n)
        ASSERT_NEAR (released.getSample (0, n), ramp (from + n), 1.0e-6) << n;

    EXPECT_EQ (released.getMagnitude (0, 1000 - from, 1024 - (1000 - from)), 0.0f);
    EXPECT_FALSE (sampler.voices[0]->isVoiceActive());
}

namespace
{
// One combination of file format, output format and velocity. The name becomes part of the test
// name, so it must be unique and hold only characters GoogleTest accepts there.
struct ReadCase
{
    const char* name;
    int fileChannels;
    int outputChannels;
    double sourceRate;
    double outputRate;
    float velocity;
};

class LayerReading : public testing::TestWithParam<ReadCase>
{
};
} // namespace

TEST_P (LayerReading, AdvancesBySourceOverOutputRateAndMixesToTheOutput)
{
    const auto& params = GetParam();
    TempFolder temp;
    Sampler sampler (params.outputRate, params.outputChannels);
    // No loop points: the layer plays once even while the key is held.
    load (sampler.bank[0][60],
          writeWav (temp.folder.getChildFile ("x.wav"), params.fileChannels, params.sourceRate, 600));

    sampler.synth.noteOn (1, 60, params.velocity);
    // Long enough for every case to finish: the slowest, 22050 Hz at 48000 Hz, needs about 1306
    // output samples for its 600.
    const auto output = sampler.play (2048);
    const auto increment = params.sourceRate / params.outputRate;

    // Index 599 is the last sample, so positions below it have a neighbour on both sides to
    // interpolate between.
    for (int n = 0; n * increment < 599.0; ++n)
    {
        const auto left = ramp (n * increment);
        // A mono file has no right channel of its own and is expected on both sides.
        const auto right = params.fileChannels == 2 ? 0.5f * left : left;

        if (params.outputChannels == 2)
        {
            ASSERT_NEAR (output.getSample (0, n), params.velocity * left, 1.0e-5) << n;
            ASSERT_NEAR (output.getSample (1, n), params.velocity * right, 1.0e-5) << n;
        }
        else
        {
            // For the stereo file at velocity 0.5 this is 0.5 * 0.5 * (left + left / 2), or 0.375
            // of the left ramp.
            ASSERT_NEAR (output.getSample (0, n), params.velocity * 0.5f * (left + right), 1.0e-5) << n;
        }
    }

    EXPECT_FALSE (sampler.voices[0]->isVoiceActive());
}

INSTANTIATE_TEST_SUITE_P (Cases, LayerReading,
                          testing::Values (ReadCase{ "SameRate", 2, 2, 44100.0, 44100.0, 1.0f },
                                           ReadCase{ "Source48kAt44k", 2, 2, 48000.0, 44100.0, 1.0f },
                                           ReadCase{ "Source22kAt48k", 2, 2, 22050.0, 48000.0, 1.0f },
                                           ReadCase{ "VelocityScales", 2, 2, 44100.0, 44100.0, 0.25f },
                                           ReadCase{ "MonoOutputAveragesLeftAndRight", 2, 1, 44100.0, 44100.0, 0.5f },
                                           ReadCase{ "MonoSampleFeedsBothSides", 1, 2, 44100.0, 44100.0, 1.0f }),
                          [] (const testing::TestParamInfo<ReadCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

namespace
{
// The write function creates the unusable file at the path it is given, so each case can spoil it
// in its own way.
struct BadFileCase
{
    const char* name;
    std::function<void (const juce::File&)> write;
};

// Makes the data chunk of a written WAV claim `bytes` bytes.
void claimDataBytes (const juce::File& file, juce::uint32 bytes)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    const auto text = static_cast<const char*> (data.getData());
    const auto* found = std::search (text, text + data.getSize(), "data", "data" + 4);
    ASSERT_NE (found, text + data.getSize());
    // The four bytes after the chunk name hold its size, stored little-endian in WAV. Only these
    // are replaced, so the file keeps its real length.
    const auto offset = static_cast<size_t> (found - text) + 4;
    bytes = juce::ByteOrder::swapIfBigEndian (bytes);
    data.copyFrom (&bytes, static_cast<int> (offset), 4);
    file.replaceWithData (data.getData(), data.getSize());
}

class BadFile : public testing::TestWithParam<BadFileCase>
{
};
} // namespace

TEST_P (BadFile, LeavesTheLayerEmptyAndTheVoiceStopsAtOnce)
{
    TempFolder temp;
    Sampler sampler (44100.0, 2);
    auto& layer = sampler.bank[0][60];
    // A good load comes first, so the checks below prove that a failed load clears the old samples
    // and loop points rather than leaving them playable.
    load (layer, writeWav (temp.folder.getChildFile ("good.wav"), 2, 44100.0, 1000, 100, 200));
    ASSERT_FALSE (layer.isEmpty());

    const auto bad = temp.folder.getChildFile ("bad.wav");
    GetParam().write (bad);
    load (layer, bad);

    EXPECT_TRUE (layer.isEmpty());
    EXPECT_EQ (layer.length, -1);
    EXPECT_EQ (layer.loopStart, -1);
    EXPECT_EQ (layer.loopEnd, -1);

    sampler.synth.noteOn (1, 60, 1.0f);
    EXPECT_EQ (sampler.play (512).getMagnitude (0, 512), 0.0f);
    EXPECT_FALSE (sampler.voices[0]->isVoiceActive());
}

INSTANTIATE_TEST_SUITE_P (Cases, BadFile,
                          testing::Values (BadFileCase{ "CorruptHeader",
                                                        [] (const juce::File& file)
                                                        {
                                                            writeWav (file, 2, 44100.0, 1000);
                                                            juce::MemoryBlock data;
                                                            file.loadFileAsData (data);
                                                            // Overwrites the RIFF marker, the size and the WAVE
                                                            // marker, so no reader can be created.
                                                            data.copyFrom ("JUNKJUNKJUNK", 0, 12);
                                                            file.replaceWithData (data.getData(), data.getSize());
                                                        } },
                                           BadFileCase{ "LoopEndPastTheEnd", [] (const juce::File& file)
                                                        { writeWav (file, 2, 44100.0, 1000, 100, 5000); } },
                                           BadFileCase{ "LoopStartPastTheEnd", [] (const juce::File& file)
                                                        { writeWav (file, 2, 44100.0, 1000, 2000, 2100); } },
                                           BadFileCase{ "DataClaimsMoreThanTheFileHolds",
                                                        [] (const juce::File& file)
                                                        {
                                                            writeWav (file, 2, 44100.0, 1000);
                                                            // Claims 67108864 bytes, or 8388608 stereo float
                                                            // frames, where the file holds 8000 bytes for 1000
                                                            // frames.
                                                            claimDataBytes (file, 0x4000000u);
                                                        } }),
                          [] (const testing::TestParamInfo<BadFileCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

TEST (SampledLayer, NotesWithoutSamplesInTheBankStopTheVoice)
{
    Sampler sampler (44100.0, 2);
    // Note 127 is the top entry of the bank and was never loaded.
    sampler.synth.noteOn (1, 127, 1.0f);
    EXPECT_EQ (sampler.play (64).getMagnitude (0, 64), 0.0f);
    EXPECT_FALSE (sampler.voices[0]->isVoiceActive());
}

TEST (SampledLayer, RenderingWithStealsAndFadesAllocatesNothing)
{
    TempFolder temp;
    // Four voices with two playing leaves two spares for fading out stolen notes.
    Sampler sampler (44100.0, 2, 4, 2);

    for (int note = 60; note < 66; ++note)
        load (sampler.bank[0][static_cast<size_t> (note)],
              writeWav (temp.folder.getChildFile (juce::String (note) + ".wav"), 2, 44100.0, 4000, 100, 3000));

    // The events, the output buffer and the copy of the voice list are made before counting
    // starts, since they may allocate themselves.
    juce::MidiBuffer midi;
    // Two playing voices: from the third note on each note steals, the fifth while every spare still fades.
    for (int note = 60; note < 65; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), (note - 60) * 300);
    midi.addEvent (juce::MidiMessage::noteOff (1, 63), 1700);

    juce::AudioBuffer<float> output (2, 4096);
    output.clear();
    const auto poolBefore = sampler.synth.getManager().getVoices();

    {
        // The inner scope limits the count to the render calls.
        tf::AllocationCounter counter;

        for (int start = 0; start < 4096; start += 512)
            sampler.synth.renderNextBlock (output, midi, start, 512);

        EXPECT_EQ (counter.getCount(), 0);
    }

    // A changed voice list shows that steals really swapped voices, and the level check that sound
    // came out. Without both, a count of zero would prove little.
    EXPECT_NE (sampler.synth.getManager().getVoices(), poolBefore);
    EXPECT_GT (output.getMagnitude (0, 4096), 0.0f);
}
