/*
 * Describes one destination's sweep range and source choice, with tables sized by the enums'
 * closing counts. MappingMatrixAssignationManager subtracts 1 from the choice index, so entry 0
 * has to remain the unassigned one.
 */
#include "afw_synth/MappingMatrixAssignationDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
MappingMatrixAssignationDescriptor::MappingMatrixAssignationDescriptor()
{
    sliders.resize (numSliders);
    comboBoxes.resize (numChoices);

    sliders[assignationMin] = parameters::createPercentageDescriptor ("assignationMin", "min", "Min", 0.0f, false);
    sliders[assignationMax] = parameters::createPercentageDescriptor ("assignationMax", "max", "Max", 1.0f, false);

    auto& assign = comboBoxes[assignationAssign];
    assign.id = "assignationAssign";
    assign.label = "assign";
    assign.name = "Modulator";
}

MappingMatrixAssignationDescriptor::~MappingMatrixAssignationDescriptor() = default;
} // namespace afw::synth
