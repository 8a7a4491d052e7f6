/*
 * Defines each shared range in one place, so that every copy starts with the same limits and step.
 */
#include "afw_parameters/SharedRanges.h"

namespace afw::parameters
{
const juce::NormalisableRange<float> sNormalisedRange{ 0.0f, 1.0f, 0.0001f };
const juce::NormalisableRange<float> sBipolarNormalisedRange{ -1.0f, 1.0f, 0.0001f };
const juce::NormalisableRange<float> sPercentageRange{ 0.0f, 100.0f, 0.01f };
} // namespace afw::parameters
