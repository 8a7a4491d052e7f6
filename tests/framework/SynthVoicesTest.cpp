/*
 * Drives the synthesiser and its voice pools with a test voice that adds a constant 1 while it
 * sounds, so the output level shows how many voices are heard and how far a fade has come. The
 * fixture builds the voices, sound and pools in order, then tests start notes through the
 * synthesiser and inspect voices and pools by index. When a note finds no free voice, one is
 * stolen: it fades among the spares while a spare takes over its playing slot. Fades, envelope
 * calls, pitch ratios, the choice of victim and the MPE synthesiser are tested separately.
 */
#include "SynthTestHelpers.h"

#include "afw_synth/BaseMPESynthesizer.h"
#include "afw_synth/LayeredVoice.h"
#include "afw_synth/MPESynthVoiceBase.h"

#include <gtest/gtest.h>

using namespace synth_test;

namespace
{
// Sounds a constant 1 on every channel from its first layer while it has a note.
class ConstantVoice : public afw::synth::LayeredVoice
{
public:
    // The dynamic cast turns down foreign sound types, which the test with ForeignSound relies on.
    bool canPlaySound (juce::SynthesiserSound* sound) override
    {
        return dynamic_cast<afw::synth::SynthSoundBase*> (sound) != nullptr;
    }

    // Sets the first layer to unity gain whatever the note or velocity, so the expected levels
    // need no scaling.
    void setNewNoteParameters (int, int, float) override { layerGains[0].setGainLinear (1.0f); }
    void startEnvelopes() override { ++envelopeStarts; }
    void releaseEnvelopes() override { ++envelopeReleases; }
    void resetEnvelopes() override { ++envelopeResets; }

    // Fills just the requested range of the first layer and leaves the other layers untouched, so
    // the voice's level comes from one layer alone.
    bool renderLayer (int layer, int startSample, int numSamples) override
    {
        if (layer == 0)
            for (int channel = 0; channel < layerBuffer.getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (layerBuffer.getWritePointer (channel, startSample), 1.0f,
                                                   numSamples);
        return false;
    }

    // Both processing steps are empty, so nothing but gains and fades can alter the constant.
    void processLayer (juce::dsp::AudioBlock<float>, int, int, int) override {}
    void processVoice (int, int) override {}
    // Counts the blocks in which the voice was rendered without a note.
    void renderInactive() override { ++inactiveBlocks; }

    // These three give the tests access to inherited state that decides how notes start, stop and
    // are pitched.
    void setKeepEnvelopes (bool keep) { keepEnvelopes = keep; }
    void setSourceSampleRate (double rate) { sourceSampleRate = rate; }
    bool isNoteHeld() const { return noteHeld; }

    int envelopeStarts = 0, envelopeReleases = 0, envelopeResets = 0, inactiveBlocks = 0;
};

// The synthesiser owns the voices and the sound; the pointers kept here are plain references,
// valid as long as synth lives. A voice's index in the vector is its identity in the tests, even
// after it moves between pools.
struct ConstantVoiceSynth
{
    // numVoices voices, the first numPlaying of them in the playing pool.
    ConstantVoiceSynth (int numVoices, int numPlaying, double sampleRate, int blockSize, bool prepareVoices = true)
    {
        for (int i = 0; i < numVoices; ++i)
        {
            voices.push_back (new ConstantVoice());
            synth.addVoice (voices.back());

            // Skipped for the test of voices that were never given a block size.
            if (prepareVoices)
                voices.back()->prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 });
        }

        sound = addSoundForAllNotes (synth);
        synth.setCurrentPlaybackSampleRate (sampleRate);
        // Comes last because it divides the voices already added: with four voices and two
        // playing, 0 and 1 play while 2 and 3 are spare.
        synth.setupVoiceManager (numPlaying);
    }

    // Translates a pool into voice indices, keeping the pool's order. A voice the fixture does not
    // know would show up as voices.size(), which matches no valid index.
    std::vector<int> indicesOf (const juce::Array<afw::synth::SynthVoiceBase*>& pool) const
    {
        std::vector<int> indices;

        for (auto* voice : pool)
            indices.push_back (static_cast<int> (std::find (voices.begin(), voices.end(), voice) - voices.begin()));

        return indices;
    }

    PooledSynth synth;
    std::vector<ConstantVoice*> voices;
    afw::synth::SynthSoundBase* sound = nullptr;
};

struct FadeCase
{
    double sampleRate;
    // Samples from the start of the fade up to and including the first silent one.
    int fadeSamples;
};

class QuickFade : public testing::TestWithParam<FadeCase>
{
};
} // namespace

TEST_P (QuickFade, FallsLinearlyToSilenceOverItsLengthThenStopsTheVoice)
{
    const auto [sampleRate, fadeSamples] = GetParam();
    constexpr int blockSize = 512;
    ConstantVoiceSynth fixture (1, 1, sampleRate, blockSize);
    auto& voice = *fixture.voices[0];

    fixture.synth.noteOn (1, 60, 1.0f);
    // Renders a block at full level first, so the fade begins from a steady 1.
    EXPECT_EQ (render (fixture.synth, 2, blockSize).getSample (1, blockSize - 1), 1.0f);

    voice.quickFade();
    std::vector<float> faded;
    std::vector<bool> activeAfterBlock;

    // Three blocks give 1536 samples. Both fade lengths, 881 and 959, end within the second block,
    // which is why the voice is expected active after the first and stopped after the second.
    for (int block = 0; block < 3; ++block)
    {
        const auto output = render (fixture.synth, 2, blockSize);
        faded.insert (faded.end(), output.getReadPointer (0), output.getReadPointer (0) + blockSize);
        activeAfterBlock.push_back (voice.isVoiceActive());
        // Both channels must follow the same gain curve.
        EXPECT_EQ (output.getSample (0, 100), output.getSample (1, 100));
    }

    // The gain falls by 1 / length per sample; the sample at length - 1 is the first silent one.
    const auto firstSilent = std::find (faded.begin(), faded.end(), 0.0f) - faded.begin();
    // For a length of 881 the first silent sample has index 880.
    EXPECT_EQ (firstSilent + 1, fadeSamples);
    // The drop between neighbouring samples is 1 / length, so its reciprocal recovers the length.
    // The tolerance absorbs float rounding in that tiny difference.
    EXPECT_NEAR (1.0 / (faded[0] - faded[1]), fadeSamples, 0.05);
    // The first sample is already one step down: 1 - 1 / 881, about 0.9989.
    EXPECT_NEAR (faded[0], 1.0 - 1.0 / fadeSamples, 1.0e-6);
    // Halfway, at index 440 for a length of 881, 441 steps have been taken, leaving about 0.4994.
    // This rules out a curved fade with the right ends.
    EXPECT_NEAR (faded[static_cast<size_t> (fadeSamples / 2)], 1.0 - (fadeSamples / 2 + 1.0) / fadeSamples, 1.0e-4);
    // Once silent, the gain must neither rise again nor dip below zero.
    EXPECT_TRUE (std::all_of (faded.begin() + firstSilent, faded.end(), [] (float x) { return x == 0.0f; }));

    // Stopped after the block in which the fade ended, not before.
    EXPECT_EQ (activeAfterBlock, (std::vector<bool>{ true, false, false }));

    // A voice started again after a fade sounds at full level at once.
    fixture.synth.noteOn (1, 62, 1.0f);
    // The new note has to cancel the fade state, or it would start silent or be stopped again.
    EXPECT_FALSE (voice.isQuickFading());
    EXPECT_EQ (render (fixture.synth, 2, blockSize).getSample (0, 0), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, QuickFade, testing::Values (FadeCase{ 44100.0, 881 }, FadeCase{ 48000.0, 959 }));

TEST (LayeredVoice, UnpreparedVoiceRendersNothingAndAQuickFadeStopsItAtItsNextBlock)
{
    // The synthesiser gets its sample rate but the voice is never prepared, so it has no usable
    // block size.
    ConstantVoiceSynth fixture (1, 1, 44100.0, 0, false);
    auto& voice = *fixture.voices[0];

    EXPECT_EQ (render (fixture.synth, 2, 256).getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (voice.inactiveBlocks, 1);

    fixture.synth.noteOn (1, 60, 1.0f);
    // Silent even with a note, yet the voice keeps that note and stays active.
    EXPECT_EQ (render (fixture.synth, 2, 256).getMagnitude (0, 256), 0.0f);
    EXPECT_TRUE (voice.isVoiceActive());

    voice.quickFade();
    // One block of 256 samples is enough, although a prepared voice at this rate needs 881 to
    // fade.
    render (fixture.synth, 2, 256);
    EXPECT_FALSE (voice.isVoiceActive());
}

TEST (LayeredVoice, RangesLongerThanThePreparedBlockAreRenderedWhole)
{
    ConstantVoiceSynth fixture (1, 1, 44100.0, 64);
    fixture.synth.noteOn (1, 60, 1.0f);

    juce::AudioBuffer<float> output (2, 300);
    output.clear();
    // Starts at sample 10 and asks for 290 samples, more than four prepared blocks: 4 * 64 + 34.
    fixture.synth.renderNextBlock (output, juce::MidiBuffer(), 10, 290);

    // Samples before the start position must not be touched.
    EXPECT_EQ (output.getMagnitude (0, 0, 10), 0.0f);
    for (int channel = 0; channel < 2; ++channel)
    {
        // Minimum and maximum both at 1 prove the whole range: a gap between pieces would pull the
        // minimum to 0, and an overlap would push the maximum to 2.
        const auto range = juce::FloatVectorOperations::findMinAndMax (output.getReadPointer (channel, 10), 290);
        EXPECT_EQ (range.getStart(), 1.0f);
        EXPECT_EQ (range.getEnd(), 1.0f);
    }
}

TEST (SynthVoiceBase, NoteStartAndStopDriveTheEnvelopesAndTheNoteState)
{
    ConstantVoiceSynth fixture (1, 1, 44100.0, 64);
    auto& voice = *fixture.voices[0];

    fixture.synth.noteOn (1, 60, 1.0f);
    EXPECT_TRUE (voice.isNoteHeld());
    EXPECT_EQ (voice.envelopeStarts, 1);

    // Released with tail-off: the voice keeps sounding with its envelopes released.
    fixture.synth.noteOff (1, 60, 1.0f, true);
    EXPECT_TRUE (voice.isVoiceActive());
    EXPECT_FALSE (voice.isNoteHeld());
    EXPECT_EQ (voice.envelopeReleases, 1);
    // The level stays at 1 because this voice's releaseEnvelopes only counts and fades nothing.
    EXPECT_EQ (render (fixture.synth, 2, 64).getSample (0, 63), 1.0f);

    // A legato voice that keeps its envelopes does not restart them for a note started while one is held.
    voice.setKeepEnvelopes (true);
    // Note 60 was released, so no note is held and the envelopes start once more. Note 64 then
    // arrives while 62 is held, and the count stays at 2. With a single voice, both notes must
    // reuse it.
    fixture.synth.noteOn (1, 62, 1.0f);
    EXPECT_EQ (voice.envelopeStarts, 2);
    fixture.synth.noteOn (1, 64, 1.0f);
    EXPECT_EQ (voice.envelopeStarts, 2);
    EXPECT_EQ (voice.getCurrentlyPlayingNote(), 64);

    // A stop without tail-off ends the note; only a voice that does not keep its envelopes resets them.
    const auto resetsBefore = voice.envelopeResets;
    voice.kill();
    EXPECT_FALSE (voice.isVoiceActive());
    EXPECT_EQ (voice.envelopeResets, resetsBefore);

    voice.setKeepEnvelopes (false);
    // The voice is idle after the kill, so this is a fresh start, and the single reset expected
    // below belongs to the second kill.
    fixture.synth.noteOn (1, 65, 1.0f);
    voice.kill();
    EXPECT_EQ (voice.envelopeResets, resetsBefore + 1);
    EXPECT_EQ (render (fixture.synth, 2, 64).getMagnitude (0, 64), 0.0f);
}

TEST (SynthVoiceBase, PitchRatioCombinesTheIntervalAndTheSampleRates)
{
    // Used without a synthesiser, so both sample rates are set by hand.
    ConstantVoice voice;
    voice.setCurrentPlaybackSampleRate (44100.0);
    voice.setSourceSampleRate (48000.0);

    // On the root note only the rates count: 48000 / 44100, about 1.088.
    EXPECT_DOUBLE_EQ (voice.getPitchRatioForMidiNote (60, 60), 48000.0 / 44100.0);
    EXPECT_DOUBLE_EQ (voice.getPitchRatioForMidiNote (72, 60), 2.0 * 48000.0 / 44100.0);
    // Three semitones below the root: 2^(-3 / 12) is about 0.841, which with the rate ratio gives
    // about 0.915.
    EXPECT_DOUBLE_EQ (voice.getPitchRatioForMidiNote (57, 60), std::pow (2.0, -0.25) * 48000.0 / 44100.0);
}

namespace
{
struct Step
{
    enum Kind
    {
        on,
        off,
        kill,
        pedalDown
    } kind;
    // A note number for on and off, a voice index for kill, and unused for pedalDown.
    int value = 0;
};

// The steps bring the voices into a state, then requestedNote asks for a victim and expectedVoice
// is its index.
struct StealCase
{
    const char* name;
    int numVoices;
    std::vector<Step> steps;
    int requestedNote;
    int expectedVoice;
};

class StealOrder : public testing::TestWithParam<StealCase>
{
};
} // namespace

// The requested note's own voice goes first, then the oldest released one, then one held by the
// pedal alone, then the oldest held one, sparing the lowest and highest notes where possible.
// Example: voices hold 60, 62, 64 and 72, voice 0 is killed and takes 66. Now 62 and 72 are
// guarded and 66 is newest, so voice 2 with 64 is chosen.
TEST_P (StealOrder, PicksTheVoiceTheRulesName)
{
    const auto& params = GetParam();
    // Puts the voices all in the playing pool, so pool position equals voice index. The cases
    // never start more notes than there are free voices, so no stealing happens during the steps.
    ConstantVoiceSynth fixture (params.numVoices, params.numVoices, 44100.0, 64);

    for (const auto& step : params.steps)
    {
        switch (step.kind)
        {
            case Step::on:
                fixture.synth.noteOn (1, step.value, 1.0f);
                break;
            case Step::off:
                // Tail-off keeps the released voice active; without it the voice would be free and
                // no longer a released candidate.
                fixture.synth.noteOff (1, step.value, 1.0f, true);
                break;
            case Step::kill:
                // Frees a voice so that the next note lands early in the pool while being the
                // youngest, which separates age from position.
                fixture.voices[static_cast<size_t> (step.value)]->kill();
                break;
            case Step::pedalDown:
                // With the pedal down first, a later note-off lifts the key but leaves the note
                // sustained.
                fixture.synth.handleSustainPedal (1, true);
                break;
        }
    }

    auto& manager = fixture.synth.getManager();
    // Asks the manager directly, so the choice is checked apart from the fading and swapping that
    // a note-on brings.
    auto* stolen = manager.findVoiceToSteal (manager.getVoices(), fixture.sound, 1, params.requestedNote);
    EXPECT_EQ (stolen, fixture.voices[static_cast<size_t> (params.expectedVoice)]);
}

// Voices take notes in pool order; a voice's age is the order of its note-on.
INSTANTIATE_TEST_SUITE_P (
    Cases, StealOrder,
    testing::Values (
        StealCase{
            "RequestedNoteFirstEvenIfGuarded", 3, { { Step::on, 60 }, { Step::on, 64 }, { Step::on, 67 } }, 60, 0 },
        StealCase{ "OldestReleasedBeforeOlderHeld",
                   4,
                   { { Step::on, 60 }, { Step::on, 65 }, { Step::on, 67 }, { Step::on, 72 }, { Step::off, 67 } },
                   50,
                   2 },
        StealCase{ "OldestOfSeveralReleased",
                   4,
                   { { Step::on, 60 },
                     { Step::on, 62 },
                     { Step::on, 64 },
                     { Step::on, 72 },
                     { Step::off, 64 },
                     { Step::off, 62 } },
                   70,
                   1 },
        StealCase{ "PedalHeldKeyUpBeforeOlderKeyDown",
                   4,
                   { { Step::pedalDown },
                     { Step::on, 60 },
                     { Step::on, 66 },
                     { Step::on, 64 },
                     { Step::on, 72 },
                     { Step::off, 64 } },
                   80,
                   2 },
        StealCase{ "AllHeldOldestUnguardedByAgeNotPoolPosition",
                   4,
                   { { Step::on, 60 },
                     { Step::on, 62 },
                     { Step::on, 64 },
                     { Step::on, 72 },
                     { Step::kill, 0 },
                     { Step::on, 66 } },
                   80,
                   2 },
        StealCase{ "SingleHeldVoiceOnAnotherNoteIsStillStolen", 1, { { Step::on, 60 } }, 62, 0 },
        StealCase{ "EqualLowestNotesGuardTheEarlierInPool",
                   4,
                   { { Step::on, 60 }, { Step::on, 60 }, { Step::on, 72 }, { Step::on, 66 } },
                   80,
                   1 }),
    [] (const testing::TestParamInfo<StealCase>& caseInfo) { return std::string (caseInfo.param.name); });

TEST (VoicesManager, StolenVoiceFadesInTheSparePoolWhileASpareTakesItsSlot)
{
    // Voices 0 and 1 start in the playing pool, 2 and 3 as spares.
    ConstantVoiceSynth fixture (4, 2, 44100.0, 512);
    auto& manager = fixture.synth.getManager();
    const auto& voices = fixture.voices;

    fixture.synth.noteOn (1, 60, 1.0f);
    fixture.synth.noteOn (1, 64, 1.0f);

    // Pools are listed in pool order, fading voices in index order.
    struct Expected
    {
        int note;
        std::vector<int> playing, spare, fading;
    };

    // 67: both playing voices guard an end, so the top one goes and the first idle spare takes over.
    // 70: the same again, while the first victim still fades. 72: no spare is idle, so the top of
    // the spares is cut and becomes the replacement.
    const std::vector<Expected> steals{
        { 67, { 0, 2 }, { 1, 3 }, { 1 } },
        { 70, { 0, 3 }, { 1, 2 }, { 1, 2 } },
        { 72, { 0, 2 }, { 1, 3 }, { 1, 3 } },
    };

    // The steals build on one another, and nothing is rendered between them, so a fade begun in
    // one step is still running in the next. For 72 the spares are 1 and 2, holding 64 and 67;
    // voice 2 has the top note, so it is cut and takes over from voice 3.
    for (const auto& expected : steals)
    {
        fixture.synth.noteOn (1, expected.note, 1.0f);
        EXPECT_EQ (fixture.indicesOf (manager.getVoices()), expected.playing) << expected.note;
        EXPECT_EQ (fixture.indicesOf (manager.getSpareVoices()), expected.spare) << expected.note;

        std::vector<int> fading;
        for (int i = 0; i < 4; ++i)
            if (voices[static_cast<size_t> (i)]->isQuickFading())
                fading.push_back (i);

        EXPECT_EQ (fading, expected.fading) << expected.note;
        // The victim is the second playing voice in these steps, so its slot must carry the new
        // note.
        EXPECT_EQ (voices[static_cast<size_t> (expected.playing[1])]->getCurrentlyPlayingNote(), expected.note);
    }

    // The faded voices have stopped themselves; the two playing voices sound on.
    const auto output = render (fixture.synth, 2, 2048);
    // 2048 samples outlast the fade of 881, leaving two voices at 1 each.
    EXPECT_EQ (output.getSample (0, 2047), 2.0f);
    EXPECT_FALSE (voices[1]->isVoiceActive());
    EXPECT_FALSE (voices[3]->isVoiceActive());
}

TEST (VoicesManager, WithoutSparesOrBeforeSetUpTheNoteStillGetsAVoice)
{
    ConstantVoiceSynth noSpares (2, 2, 44100.0, 64);
    noSpares.synth.noteOn (1, 60, 1.0f);
    noSpares.synth.noteOn (1, 64, 1.0f);
    noSpares.synth.noteOn (1, 67, 1.0f);
    // Notes 60 and 64 guard both ends, so the top one gives way. With no spare to swap in, the
    // same voice takes the new note directly, and it must not be left fading.
    EXPECT_EQ (noSpares.voices[1]->getCurrentlyPlayingNote(), 67);
    EXPECT_FALSE (noSpares.voices[1]->isQuickFading());

    // setupVoiceManager is never called here, so the second note has to be served without pools.
    afw::synth::BaseSynthesizer notSetUp;
    auto* voice = static_cast<ConstantVoice*> (notSetUp.addVoice (new ConstantVoice()));
    addSoundForAllNotes (notSetUp);
    notSetUp.noteOn (1, 60, 1.0f);
    notSetUp.noteOn (1, 64, 1.0f);
    EXPECT_EQ (voice->getCurrentlyPlayingNote(), 64);

    // Claims every note and channel, but the voices refuse its type, so no candidate remains. It
    // lives on the stack and must not be added to a synthesiser, whose reference counting would
    // try to delete it.
    struct ForeignSound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override { return true; }
        bool appliesToChannel (int) override { return true; }
    } foreign;
    EXPECT_EQ (noSpares.synth.getManager().findVoiceToSteal (noSpares.synth.getManager().getVoices(), &foreign, 1, 60),
               nullptr);
}

TEST (SynthSoundBase, StartsVoicesOnlyForItsNotesAndOnlyWhileEnabled)
{
    ConstantVoiceSynth fixture (1, 1, 44100.0, 64);
    auto& voice = *fixture.voices[0];
    // Narrows the fixture's sound from 128 notes to note 60 alone.
    fixture.sound->notes.clear();
    fixture.sound->notes.setBit (60);

    fixture.synth.noteOn (16, 61, 1.0f);
    EXPECT_FALSE (voice.isVoiceActive());
    // The same channel with an accepted note, which shows that the refusal above was due to the
    // note and not to channel 16.
    fixture.synth.noteOn (16, 60, 1.0f);
    EXPECT_TRUE (voice.isVoiceActive());

    // The voice must be idle again, or the last check would see the earlier note.
    voice.kill();
    fixture.sound->enabled = false;
    fixture.synth.noteOn (1, 60, 1.0f);
    EXPECT_FALSE (voice.isVoiceActive());
}

namespace
{
// Keeps its note until it is stopped and renders nothing, so the test observes voice assignment
// alone.
class HoldingMPEVoice : public afw::synth::MPESynthVoiceBase
{
public:
    void noteStarted() override {}
    // Clears the note whether or not a tail-off is allowed, which frees the voice at once for the
    // next note.
    void noteStopped (bool) override { clearCurrentNote(); }
    void notePressureChanged() override {}
    void notePitchbendChanged() override {}
    void noteTimbreChanged() override {}
    void noteKeyStateChanged() override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
};
} // namespace

TEST (BaseMPESynthesizer, StealsAVoiceRatherThanDropANote)
{
    afw::synth::BaseMPESynthesizer synth;
    // Legacy mode lets plain notes on channel 1 play without an MPE zone layout.
    synth.enableLegacyMode();
    auto* voice = new HoldingMPEVoice();
    synth.addVoice (voice);
    synth.setCurrentPlaybackSampleRate (44100.0);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    // Arrives in the same block with no note-off before it, so the only voice is still busy and
    // must be stolen.
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 32);
    juce::AudioBuffer<float> output (2, 64);
    synth.renderNextBlock (output, midi, 0, 64);

    EXPECT_EQ (voice->getCurrentlyPlayingNote().initialNote, 64);
}
