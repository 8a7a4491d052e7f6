#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::synth
{
// A modulation source set: computes every source once per block and lets the
// modulation manager read each one as a block.
class ModulatorInterface
{
public:
    // A view of the source's output over startSample .. startSample + numSamples - 1
    // of the last generated block; valid until the next generate or prepare.
    virtual juce::dsp::AudioBlock<float> getModulationBlock (int source, int numSamples, int startSample) = 0;

    // Computes every source for the coming numSamples samples (at most the
    // prepared maximum block size).
    virtual void generate (int numSamples) = 0;

    // Called before the first generate and whenever the format changes, never
    // while a block is processed.
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    virtual ~ModulatorInterface() = default;

    // Note-on, note-off and return to the start state, for programs that drive
    // their sources by notes; the modulation manager never calls them.
    virtual void trigger() = 0;
    virtual void stop() = 0;
    virtual void reset() = 0;
};
} // namespace afw::synth
