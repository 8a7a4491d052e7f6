#pragma once

#include "afw_parameters/ProcessorParameters.h"
#include "afw_synth/ModMatrixDescriptor.h"
#include "afw_synth/ModulationMatrix.h"

namespace afw::synth
{
// A matrix whose weights are host parameters ("modWeight" + index, source-major), for set-ups without an
// assignation manager. Every weight is bipolar.
class ModulationMatrixWithParameters : public ModulationMatrix
{
public:
    // The layout must already hold the configuration's matrix descriptor and its parameters.
    ModulationMatrixWithParameters (const ModulationsConfiguration& configuration,
                                    juce::AudioProcessorValueTreeState& state);
    ~ModulationMatrixWithParameters() override;

    // The plain sizing, then the table of weight parameters: [d][m] is weight m x numDestinations + d.
    void generateMatrix (int numDestinations, int numSources);

    // Audio thread: copies every weight parameter's current value (-1 .. 1) into the weights.
    void update() override;
    // Sets every weight parameter to 0, notifying the host.
    void reset() override;
    // Sets every weight parameter to a random value, notifying the host.
    void randomize();

    parameters::ProcessorParameters<ModMatrixDescriptor> weightMirror;
    std::vector<std::vector<juce::AudioParameterFloat*>> weightParameters;
};
} // namespace afw::synth
