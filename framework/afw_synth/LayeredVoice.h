#pragma once

#include "afw_synth/SynthVoiceBase.h"

#include <array>

namespace afw::synth
{
// A voice made of three layers: each is rendered, scaled by its gain and
// processed on its own, then mixed into the voice, which is processed, faded
// when stolen and added to the output.
class LayeredVoice : public SynthVoiceBase
{
public:
    static constexpr int numLayers = 3;

    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using SynthVoiceBase::renderNextBlock;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void setEnvelopeParameters (SynthSoundBase& sound) override;

    // Renders layer `layer` into layerBuffer over the range; true when its material has ended.
    virtual bool renderLayer (int layer, int startSample, int numSamples) = 0;
    virtual void processLayer (juce::dsp::AudioBlock<float> layerBlock, int layer, int numSamples, int startSample) = 0;
    virtual void processVoice (int numSamples, int startSample) = 0;
    // Called once per block while the voice has no note.
    virtual void renderInactive() = 0;

protected:
    std::array<int, numLayers> layerOffsets{};
    juce::AudioBuffer<float> voiceBuffer;
    juce::AudioBuffer<float> layerBuffer;
    std::array<juce::dsp::Gain<float>, numLayers> layerGains;

private:
    // Renders numSamples into the voice buffers from bufferStart and adds them to
    // the output from outputStart.
    void renderRange (juce::AudioBuffer<float>& outputBuffer, int outputStart, int bufferStart, int numSamples);
};
} // namespace afw::synth
