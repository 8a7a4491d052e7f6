/*
 * Defines the child's type; values stored under another type are not found.
 */
#include "afw_parameters/NonAudioParametersId.h"

namespace afw::parameters
{
const juce::Identifier sNonAudioParametersId{ "NonAudioParameters" };
} // namespace afw::parameters
