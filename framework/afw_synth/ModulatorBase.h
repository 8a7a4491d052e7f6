#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::synth
{
// What the modulation processor needs of every modulator kind: a processor that renders one block of its signal
// into the given block, plus a note-on and a note-off action.
class ModulatorBase : public juce::dsp::ProcessorBase
{
public:
    ~ModulatorBase() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override = 0;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override = 0;
    void reset() override = 0;
    virtual void trigger() = 0;
    virtual void stop() = 0;
};
} // namespace afw::synth
