/*
 * Describes the parameters of one assignation slot: a depth slider, a polarity switch and a stored
 * destination index. AssignationManager builds one mirror per slot from it, with the slot number
 * as suffix.
 */
#include "afw_synth/AssignationDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
AssignationDescriptor::AssignationDescriptor()
{
    sliders.resize (numSliders);
    booleans.resize (numBooleans);
    intValues.resize (numIntValues);

    auto& depth = sliders[assignationDepth];
    depth = parameters::createPercentageDescriptor ("assignationDepth", "depth", "Modulation Depth", 1.0f, true);
    // Depth is signed, so the factory's range and attributes are replaced after the call; steps of
    // 0.01 give 201 positions.
    depth.range = juce::NormalisableRange<float> (-1.0f, 1.0f, 0.01f);
    depth.attributes = {};
    depth.greyOut = false;
    depth.greyOutValue = -1.0f;

    auto& polarity = booleans[assignationPolarity];
    polarity.id = "assignationPolarity";
    polarity.label = "polarity";
    polarity.name = "Modulation Polarity";

    auto& assign = intValues[assignationAssign];
    assign.id = "assignationAssign";
    assign.label = "assign";
    // 0 is a valid destination index, so "none" has to be negative.
    assign.defaultValue = -1;
}

AssignationDescriptor::~AssignationDescriptor() = default;
} // namespace afw::synth
