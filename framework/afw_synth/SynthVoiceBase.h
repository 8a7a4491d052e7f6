#pragma once

#include "afw_synth/QuickFadeEnvelope.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace afw::synth
{
class SynthSoundBase;

// A voice that keeps its note state, drives a derived voice's envelopes through
// hooks and can fade itself out quickly when it is stolen.
class SynthVoiceBase : public juce::SynthesiserVoice
{
public:
    SynthVoiceBase();
    ~SynthVoiceBase() override;

    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;

    // The instrument prepares every voice before rendering; the synthesiser does not.
    virtual void prepare (const juce::dsp::ProcessSpec& spec);

    virtual void setEnvelopeParameters (SynthSoundBase& sound) = 0;
    virtual void startEnvelopes() = 0;
    virtual void releaseEnvelopes() = 0;
    virtual void resetEnvelopes() = 0;
    virtual void setNewNoteParameters (int midiNoteNumber, int rootNote, float velocity) = 0;

    void quickFade();
    bool isQuickFading() const noexcept;
    // Stops at once, without tail-off.
    void kill();

    // The playback-speed ratio that moves material recorded at rootNote (and at
    // sourceSampleRate) to midiNoteNumber at the voice's sample rate.
    double getPitchRatioForMidiNote (int midiNoteNumber, int rootNote) const;

protected:
    QuickFadeEnvelope quickFadeEnvelope{ *this };
    // Set by a derived voice that plays legato: a note started while one is held
    // keeps the running envelopes.
    bool keepEnvelopes = false;
    bool noteHeld = false;
    int startedNote = -1;
    double sourceSampleRate = -1.0;
};
} // namespace afw::synth
