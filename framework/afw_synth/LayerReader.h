#pragma once

#include "afw_synth/SampleLayer.h"
#include "afw_synth/SimpleReader.h"

namespace afw::synth
{
// Plays a sample layer at its recorded speed, looping between its loop points
// unless told not to.
class LayerReader : public SimpleReader
{
public:
    using SimpleReader::renderNextBlockInternal;

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    // True when the layer has ended.
    virtual bool renderNextBlockInternal (const SampleLayer& layer, bool noLoop, juce::AudioBuffer<float>& output,
                                          int startSample, int numSamples);

    double sampleRate = 0.0;
};
} // namespace afw::synth
