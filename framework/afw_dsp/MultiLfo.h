#pragma once

#include "afw_dsp/Lfo.h"

#include <cmath>

namespace afw::dsp
{
// An LFO with five shapes, chosen by index: 0 sine, 1 square (low half first), 2 triangle (a single falling
// ramp from +1 to -1), 3 saw (falling from 0 to -1), 4 inverted saw (rising from 0 to 1).
template<typename SampleType>
class MultiLfo : public Lfo<SampleType>
{
public:
    void processLfo (juce::dsp::AudioBlock<SampleType>& block) override
    {
        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        {
            auto* samples = block.getChannelPointer (channel);

            for (size_t i = 0; i < block.getNumSamples(); ++i)
                samples[i] = shapeOf (samples[i]);
        }
    }

    SampleType shapeOf (SampleType x) const
    {
        switch (shape)
        {
            case 1:
                return x >= SampleType (0.5) ? SampleType (1) : SampleType (-1);
            case 2:
                return 1 - 2 * std::abs (x);
            case 3:
                return std::abs (x - 1) - 1;
            case 4:
                return 1 - std::abs (x - 1);
            default:
                return std::sin (x * juce::MathConstants<SampleType>::twoPi);
        }
    }

    int shape = 0;
};
} // namespace afw::dsp
