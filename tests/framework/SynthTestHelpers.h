#pragma once

#include "afw_synth/BaseSynthesizer.h"
#include "afw_synth/SynthSoundBase.h"

namespace synth_test
{
// The framework synthesiser with its voice pools in view.
class PooledSynth : public afw::synth::BaseSynthesizer
{
public:
    afw::synth::VoicesManager& getManager() { return *voicesManager; }
};

inline afw::synth::SynthSoundBase* addSoundForAllNotes (juce::Synthesiser& synth)
{
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    return static_cast<afw::synth::SynthSoundBase*> (
        synth.addSound (new afw::synth::SynthSoundBase ("all notes", notes, 60, 0.0)));
}

// Renders numSamples without MIDI into a fresh, silent buffer.
inline juce::AudioBuffer<float> render (juce::Synthesiser& synth, int numChannels, int numSamples)
{
    juce::AudioBuffer<float> output (numChannels, numSamples);
    output.clear();
    synth.renderNextBlock (output, juce::MidiBuffer(), 0, numSamples);
    return output;
}
} // namespace synth_test
