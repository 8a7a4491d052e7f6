#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::synth
{
class SynthVoiceBase;

// The short linear fade a stolen voice plays out while a spare voice takes its
// note; when the fade has reached silence it stops its voice.
class QuickFadeEnvelope
{
public:
    explicit QuickFadeEnvelope (SynthVoiceBase& owner);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void start();
    void reset();

    // Fades the block in place while the fade runs; stops the voice after the
    // block in which the fade has reached silence.
    void process (juce::dsp::AudioBlock<float> block);

    bool isActive() const noexcept { return active; }

private:
    bool active = false;
    SynthVoiceBase& voice;
    juce::dsp::Gain<float> gain;
};
} // namespace afw::synth
