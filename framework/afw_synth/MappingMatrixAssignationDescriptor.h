#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
// The assignment parameters of one destination in the mapping matrix: the range the source sweeps and which source
// drives it. The layout fills the choice list ("NONE", then one entry per source) before making the parameters.
class MappingMatrixAssignationDescriptor : public parameters::ProcessorDescriptor
{
public:
    enum Sliders : size_t
    {
        assignationMin,
        assignationMax,
        numSliders
    };

    enum Booleans : size_t
    {
        numBooleans
    };

    enum Choices : size_t
    {
        assignationAssign,
        numChoices
    };

    MappingMatrixAssignationDescriptor();
    ~MappingMatrixAssignationDescriptor() override;
};
} // namespace afw::synth
