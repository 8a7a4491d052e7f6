/*
 * Answers the synthesiser's questions about which notes and channels a sound plays, from its note
 * set and its enabled switch.
 */
#include "afw_synth/SynthSoundBase.h"

namespace afw::synth
{
SynthSoundBase::SynthSoundBase (const juce::String& soundName, const juce::BigInteger& notesToPlay, int rootMidiNote,
                                double value)
    : name (soundName)
    , notes (notesToPlay)
    , rootNote (rootMidiNote)
    , userValue (value)
{
}

bool SynthSoundBase::appliesToNote (int midiNoteNumber)
{
    // A BigInteger reads bits outside its set range as false, so such notes simply do not apply.
    return enabled && notes[midiNoteNumber];
}

bool SynthSoundBase::appliesToChannel (int)
{
    return true;
}
} // namespace afw::synth
