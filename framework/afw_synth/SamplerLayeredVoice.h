#pragma once

#include "afw_synth/LayerReader.h"
#include "afw_synth/LayeredVoice.h"
#include "afw_synth/SampleLayer.h"

#include <array>
#include <vector>

namespace afw::synth
{
// A layered voice that plays one recorded sample per note in each layer, at its
// recorded pitch, looping while the key is held and playing out to the end
// after release. The bank belongs to the instrument and must not change while
// a voice plays from it.
class SamplerLayeredVoice : public LayeredVoice
{
public:
    // One sequence of layers per voice layer, indexed by note plus the layer's offset.
    using SampleBank = std::array<std::vector<SampleLayer>, numLayers>;

    explicit SamplerLayeredVoice (const SampleBank& bank);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void setNewNoteParameters (int midiNoteNumber, int rootNote, float velocity) override;
    bool renderLayer (int layer, int startSample, int numSamples) override;

protected:
    const SampleBank& sampleBank;
    // Null where the bank has no sample for the note: that layer is silent.
    std::array<const SampleLayer*, numLayers> currentLayers{};
    std::array<LayerReader, numLayers> readers;
};
} // namespace afw::synth
