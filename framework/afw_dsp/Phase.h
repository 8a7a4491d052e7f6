#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace afw::dsp
{
// A phase accumulator in cycles: writes one phase value per sample and advances by frequency / sample rate.
template<typename SampleType>
class Phase
{
public:
    // Writes the phase of each sample into every channel (a channel's additional phase added when any is set);
    // the first sample carries the position the previous block ended on.
    void process (juce::dsp::AudioBlock<SampleType> block)
    {
        const auto numChannels = block.getNumChannels();
        const auto numSamples = block.getNumSamples();

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto value = phaseOffset + position;

            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                auto v = value;
                if (hasAdditionalPhase && channel < channelAdditionalPhase.size())
                    v += channelAdditionalPhase[channel];

                block.setSample ((int)channel, (int)i, v >= 1 ? v - 1 : v);
            }

            position += increment;
            if (position >= 1)
                position -= 1;
        }
    }

    SampleType inverseSampleRate = static_cast<SampleType> (1.0 / 44100.0);
    SampleType frequency = 1;
    SampleType phaseOffset = 0;
    SampleType position = 0;
    SampleType increment = 0;
    bool hasAdditionalPhase = false;
    std::vector<SampleType> channelAdditionalPhase;
};
} // namespace afw::dsp
