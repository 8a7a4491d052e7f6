#pragma once

#include <juce_core/juce_core.h>

namespace afw::parameters
{
// Linear ranges that descriptors copy (never reference).
extern const juce::NormalisableRange<float> sNormalisedRange;        // 0 ... 1, step 0.0001
extern const juce::NormalisableRange<float> sBipolarNormalisedRange; // -1 ... 1, step 0.0001
extern const juce::NormalisableRange<float> sPercentageRange;        // 0 ... 100, step 0.01
} // namespace afw::parameters
