#pragma once

#include <juce_core/juce_core.h>

namespace afw::parameters
{
// Type of the parameter state's child that holds the values the host never automates.
extern const juce::Identifier sNonAudioParametersId;
} // namespace afw::parameters
