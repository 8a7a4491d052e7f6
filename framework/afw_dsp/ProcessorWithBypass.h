#pragma once

#include "afw_dsp/SimpleDryWet.h"

#include <juce_dsp/juce_dsp.h>

namespace afw::dsp
{
// Switches a processor in and out with a linear cross-fade between the dry and the processed signal (0.05 s once
// prepared). Once switched off and faded out, the processor is not run and the block passes untouched.
//
// ProcessorType needs prepare (spec), reset () and process (replacing context).
template<typename ProcessorType>
class ProcessorWithBypass
{
public:
    static constexpr float preparedRampSeconds = 0.05f;

    // Never while a block is processed. Every preparation starts from the dry signal: a processor that is on fades
    // in from there.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        processor.prepare (spec);
        dryWet.setRampTime (preparedRampSeconds);
        dryWet.prepare (spec);
        dryWet.setCurrentAndTargetMix (0.0f);
    }

    // Audio thread, before process: starts a fade towards on or off (before the first prepare it jumps).
    void setEnabled (bool shouldBeOn) noexcept { dryWet.setTargetMix (shouldBeOn ? 1.0f : 0.0f); }

    bool isIdle() const noexcept { return dryWet.getTargetMix() == 0.0f && !dryWet.isMixRamping(); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
    {
        if (isIdle())
        {
            wasIdle = true;
            return;
        }

        // Whatever the processor held when it stopped is stale by now.
        if (wasIdle)
            processor.reset();

        wasIdle = false;
        auto& block = context.getOutputBlock();
        dryWet.pushDrySamples (block);
        processor.process (context);
        dryWet.mixWetSamples (block);
    }

    ProcessorType processor;
    SimpleDryWet<float> dryWet;

private:
    bool wasIdle = true;
};
} // namespace afw::dsp
