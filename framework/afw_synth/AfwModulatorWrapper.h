#pragma once

#include "afw_synth/ModulatorBase.h"

namespace afw::synth
{
// Drives a modulator kind's processor through ModulatorBase.
//
// P is built from the parameter state, the descriptor D and an instance suffix, and offers prepare (spec), update
// (parameter, tempo and transport changes into its generator, once per block), process (the generator over a
// replacing context, writing every channel and sample), reset, trigger and stop.
template<typename P, typename D>
class AfwModulatorWrapper : public ModulatorBase
{
public:
    AfwModulatorWrapper (juce::AudioProcessorValueTreeState& state, const D& descriptor, const juce::String& suffix)
        : processor (state, descriptor, suffix)
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override { processor.prepare (spec); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        processor.update();
        processor.process (context);
    }

    void reset() override { processor.reset(); }
    void trigger() override { processor.trigger(); }
    void stop() override { processor.stop(); }

    P processor;
};
} // namespace afw::synth
