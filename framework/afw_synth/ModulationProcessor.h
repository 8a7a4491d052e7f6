#pragma once

#include "afw_parameters/ProcessorParameters.h"
#include "afw_synth/ModMatrixDescriptor.h"
#include "afw_synth/ModulationsConfiguration.h"
#include "afw_synth/ModulatorBase.h"
#include "afw_synth/ModulatorInterface.h"
#include "afw_synth/SampleAndHoldProcessor.h"

#include <vector>

namespace afw::synth
{
// A modulation source set built from the configuration: one LFO or envelope per configured modulator instance,
// each rendered once per block into its own buffer and, where the matrix switches say so, passed through the
// sample-and-hold stages. A modulator of a kind without a generator keeps its index and outputs 0.
class ModulationProcessor : public ModulatorInterface
{
public:
    // Message thread, once the parameter layout (which creates the matrix descriptor) and the state exist.
    ModulationProcessor (juce::AudioProcessorValueTreeState& state, const ModulationsConfiguration& configuration);

    juce::dsp::AudioBlock<float> getModulationBlock (int modulator, int numSamples, int startSample) override;
    void generate (int numSamples) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    ~ModulationProcessor() override;
    void trigger() override;
    void stop() override;
    void reset() override;

    std::vector<juce::AudioBuffer<float>> buffers;
    juce::OwnedArray<ModulatorBase> modulators;
    // Array k holds stage k of every modulator, by modulator index.
    std::vector<juce::OwnedArray<SampleAndHoldProcessor<float>>> sampleAndHolds;
    parameters::ProcessorParameters<ModMatrixDescriptor> matrixParameters;

private:
    // Whether the matrix switch that routes modulator m through stage k is on.
    bool isRoutedThroughStage (int stage, int modulator) const;

    JUCE_DECLARE_NON_COPYABLE (ModulationProcessor)
};
} // namespace afw::synth
