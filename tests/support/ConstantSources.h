#pragma once

#include "afw_synth/ModulatorInterface.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace tf
{
// A modulator whose source k outputs values[k] + c x channelStep in every sample of channel c. Every value starts
// at 0; it records how often and with what it was prepared.
class ConstantSources : public afw::synth::ModulatorInterface
{
public:
    explicit ConstantSources (int numSources)
        : values ((size_t)numSources, 0.0f)
        , buffers ((size_t)numSources)
    {
    }

    juce::dsp::AudioBlock<float> getModulationBlock (int source, int numSamples, int startSample) override
    {
        return juce::dsp::AudioBlock<float> (buffers[(size_t)source])
            .getSubBlock ((size_t)startSample, (size_t)numSamples);
    }

    void generate (int numSamples) override
    {
        for (size_t k = 0; k < buffers.size(); ++k)
            for (int channel = 0; channel < buffers[k].getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (buffers[k].getWritePointer (channel),
                                                   values[k] + (float)channel * channelStep, numSamples);
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        ++prepareCount;
        preparedSpec = spec;
        for (auto& buffer : buffers)
            buffer.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize);
    }

    void trigger() override {}
    void stop() override {}
    void reset() override {}

    std::vector<float> values;
    float channelStep = 0.0f;
    int prepareCount = 0;
    juce::dsp::ProcessSpec preparedSpec{};

private:
    std::vector<juce::AudioBuffer<float>> buffers;
};
} // namespace tf
