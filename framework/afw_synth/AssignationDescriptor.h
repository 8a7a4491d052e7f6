#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
// One assignation slot of a source: how deep and in which direction it drives the destination whose index the slot
// stores as a non-automatable value (-1: none).
class AssignationDescriptor : public parameters::ProcessorDescriptor
{
public:
    enum Sliders : size_t
    {
        assignationDepth,
        numSliders
    };

    enum Booleans : size_t
    {
        assignationPolarity,
        numBooleans
    };

    enum Choices : size_t
    {
        numChoices
    };

    enum IntValues : size_t
    {
        assignationAssign,
        numIntValues
    };

    AssignationDescriptor();
    ~AssignationDescriptor() override;
};
} // namespace afw::synth
