#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace afw::synth
{
// A sound that answers for a set of MIDI notes on every channel, with the note
// its material was recorded at. Disabling it silences it without removing it.
class SynthSoundBase : public juce::SynthesiserSound
{
public:
    // userValue is kept for the instrument that built the sound; the framework never reads it.
    SynthSoundBase (const juce::String& soundName, const juce::BigInteger& notesToPlay, int rootMidiNote,
                    double userValue);

    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;

    juce::String name;
    juce::BigInteger notes;
    int rootNote = 60;
    bool enabled = true;
    double userValue = 0.0;
};
} // namespace afw::synth
