#pragma once

#include "afw_parameters/NonAudioParametersId.h"
#include "afw_parameters/ValueDescriptor.h"

#include <juce_data_structures/juce_data_structures.h>

namespace afw::parameters
{
// Gives the "NonAudioParameters" child (one property per value) the descriptor's value at its default, unless a
// stored value is already there: a stored value always wins. T is bool or int.
template<typename T>
void addNonAudioParameter (juce::ValueTree& nonAudioTree, const ValueDescriptor<T>& descriptor)
{
    static_assert (std::is_same_v<T, bool> || std::is_same_v<T, int>, "non-automatable values are bool or int");

    const juce::Identifier property{ descriptor.id };
    if (!nonAudioTree.hasProperty (property))
        nonAudioTree.setProperty (property, juce::var (descriptor.defaultValue), nullptr);
}
} // namespace afw::parameters
