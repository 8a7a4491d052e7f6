/*
 * Turns the synthesiser's note calls into the envelope and note hooks of a derived voice. noteHeld
 * links them: startNote sets it, a stop with tail-off clears it, and together with keepEnvelopes
 * it decides whether the envelopes restart.
 */
#include "afw_synth/SynthVoiceBase.h"

#include "afw_synth/SynthSoundBase.h"

#include <cmath>

namespace afw::synth
{
SynthVoiceBase::SynthVoiceBase() = default;
SynthVoiceBase::~SynthVoiceBase() = default;

void SynthVoiceBase::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int)
{
    auto* soundBase = dynamic_cast<SynthSoundBase*> (sound);

    if (soundBase == nullptr)
        return;

    startedNote = midiNoteNumber;
    // A stolen voice that is started again must sound at full level at once.
    quickFadeEnvelope.reset();
    setNewNoteParameters (midiNoteNumber, soundBase->rootNote, velocity);

    // Tested before noteHeld is set below, so it still tells whether the previous note was held.
    if (!(keepEnvelopes && noteHeld))
    {
        setEnvelopeParameters (*soundBase);
        startEnvelopes();
    }

    noteHeld = true;
}

void SynthVoiceBase::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        noteHeld = false;
        // The voice stays active while it releases; the current note is not cleared here.
        releaseEnvelopes();
        return;
    }

    // JUCE's Synthesiser hard-stops a sounding voice before starting another note on it. noteHeld
    // therefore stays set here, so that a legato voice keeps its envelopes through the change.
    clearCurrentNote();

    if (!keepEnvelopes)
        resetEnvelopes();
}

void SynthVoiceBase::pitchWheelMoved (int) {}
void SynthVoiceBase::controllerMoved (int, int) {}

void SynthVoiceBase::prepare (const juce::dsp::ProcessSpec& spec)
{
    quickFadeEnvelope.prepare (spec);
}

void SynthVoiceBase::quickFade()
{
    quickFadeEnvelope.start();
}

bool SynthVoiceBase::isQuickFading() const noexcept
{
    return quickFadeEnvelope.isActive();
}

void SynthVoiceBase::kill()
{
    stopNote (0.0f, false);
}

double SynthVoiceBase::getPitchRatioForMidiNote (int midiNoteNumber, int rootNote) const
{
    // An octave up from 44.1 kHz material at 48 kHz gives 2 * 44100 / 48000 = 1.8375.
    // sourceSampleRate starts at -1 and must be set first.
    return std::pow (2.0, (midiNoteNumber - rootNote) / 12.0) * sourceSampleRate / getSampleRate();
}
} // namespace afw::synth
