#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
// The weights of the modulation matrix, source-major (weight j: source j / destinations, destination
// j % destinations), and the sample-and-hold switches of the sources.
class ModMatrixDescriptor : public parameters::ProcessorDescriptor
{
public:
    // Counts vary with the configuration: weight j is Sliders (j), switch j is Booleans (j).
    enum Sliders : size_t
    {
    };

    enum Booleans : size_t
    {
    };

    enum Choices : size_t
    {
    };

    ModMatrixDescriptor (int numWeights, int numSwitches);
    ~ModMatrixDescriptor() override;
};
} // namespace afw::synth
