/*
 * Builds a table whose size is known only at run time, numbering each weight and switch from 0 in
 * its id.
 */
#include "afw_synth/ModMatrixDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
ModMatrixDescriptor::ModMatrixDescriptor (int numWeights, int numSwitches)
{
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    sliders.resize (static_cast<size_t> (juce::jmax (0, numWeights)));
    booleans.resize (static_cast<size_t> (juce::jmax (0, numSwitches)));

    for (size_t j = 0; j < sliders.size(); ++j)
    {
        // With 3 destinations, j = 4 is source 1 to destination 1, under the id modWeight4.
        const auto index = juce::String (j);
        sliders[j] = parameters::createPercentageDescriptor ("modWeight" + index, "weight", "Modulation Weight" + index,
                                                             0.0f, true);
    }

    for (size_t j = 0; j < booleans.size(); ++j)
    {
        const auto index = juce::String (j);
        auto& toggle = booleans[j];
        toggle.id = "s&hToggle" + index;
        toggle.label = "s&h";
        toggle.name = "Sample&Hold" + index;
    }
}

ModMatrixDescriptor::~ModMatrixDescriptor() = default;
} // namespace afw::synth
