#pragma once

#include "afw_dsp/Phase.h"

namespace afw::dsp
{
// A low-frequency oscillator: the phase accumulator followed by a wave shape. The output is bipolar and never
// smoothed.
template<typename SampleType>
class Lfo
{
public:
    virtual ~Lfo() = default;

    // Keeps the position, so a new format does not restart the wave.
    virtual void prepare (const juce::dsp::ProcessSpec& spec)
    {
        if (spec.sampleRate > 0)
            phase.inverseSampleRate = static_cast<SampleType> (1.0 / spec.sampleRate);

        phase.increment = phase.inverseSampleRate * phase.frequency;
        phase.channelAdditionalPhase.resize (spec.numChannels, SampleType (0));
    }

    // Offsets the second channel by the given cycles (a stereo spread); needs two prepared channels.
    virtual void setChannelAdditionalPhase (SampleType offset)
    {
        if (phase.channelAdditionalPhase.size() < 2)
            return;

        phase.channelAdditionalPhase[1] = offset;

        for (auto entry : phase.channelAdditionalPhase)
            if (entry != 0)
                phase.hasAdditionalPhase = true;
    }

    virtual void process (const juce::dsp::ProcessContextReplacing<SampleType>& context)
    {
        auto block = context.getOutputBlock();
        phase.process (block);
        processLfo (block);
    }

    // Turns the block's phase values into the wave, in place.
    virtual void processLfo (juce::dsp::AudioBlock<SampleType>& block) = 0;

    Phase<SampleType> phase;
};
} // namespace afw::dsp
