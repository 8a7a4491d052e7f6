#pragma once

#include "afw_parameters/ProcessorParameters.h"
#include "afw_synth/PlainParameterValues.h"

namespace afw::synth
{
// Drives an envelope generator from its descriptor's parameters. The output is the envelope itself: the block is
// filled with 1 and multiplied by the envelope.
template<typename SampleType, typename Descriptor, typename Generator>
class EnvelopeProcessor
{
public:
    EnvelopeProcessor (juce::AudioProcessorValueTreeState& state, const Descriptor& descriptor,
                       const juce::String& suffix)
        : parameters (descriptor, state, nullptr, suffix, nullptr)
    {
    }

    virtual ~EnvelopeProcessor() = default;

    // Audio thread, once per block: the current slider values into the generator.
    virtual void update() = 0;

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        parameters.prepare (spec);
        envelope.prepare (spec.sampleRate);
    }

    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context)
    {
        context.getOutputBlock().fill (SampleType (1));
        envelope.process (context);
    }

    void reset() { envelope.reset(); }
    void trigger() { envelope.trigger(); }
    void stop() { envelope.stop(); }

    Generator envelope;
    parameters::ProcessorParameters<Descriptor> parameters;

protected:
    float valueOf (size_t slider) const { return plainSliderValue (parameters, slider); }
    float secondsOf (size_t slider) const { return valueOf (slider) * 0.001f; }
};
} // namespace afw::synth
