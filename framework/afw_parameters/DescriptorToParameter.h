#pragma once

#include "afw_parameters/BooleanDescriptor.h"
#include "afw_parameters/ComboBoxDescriptor.h"
#include "afw_parameters/SliderDescriptor.h"

#include <memory>

namespace afw::parameters
{
// Host parameters made from descriptor records, each with parameter ID version 1.

// The slider's range, default and float attributes as they stand.
std::unique_ptr<juce::AudioParameterFloat> descriptorToParameter (const SliderDescriptor<float>& descriptor);

// Texts "On" / "Off" (typed text means on exactly when it is "On" in any letter case), empty label, and the
// descriptor's automatable flag.
std::unique_ptr<juce::AudioParameterBool> descriptorToParameter (const BooleanDescriptor& descriptor);

// The descriptor's attributes, with the choice texts as value texts: a text that names no choice reads as the
// first choice.
std::unique_ptr<juce::AudioParameterChoice> descriptorToParameter (const ComboBoxDescriptor& descriptor);
} // namespace afw::parameters
