/*
 * Builds the shared attributes during static initialisation. Their order relative to globals in
 * other source files is unspecified, so a global elsewhere must not copy them while it is being
 * initialised itself.
 */
#include "afw_parameters/DisplayAttributes.h"

#include "afw_parameters/ValueTexts.h"

namespace afw::parameters
{
const juce::AudioParameterFloatAttributes sPercentageDisplayParams =
    createAttributes (value2PercentageString<1>, percentageString2value, "%");
const juce::AudioParameterFloatAttributes sDbDisplayParams = createAttributes<1> ("db");
const juce::AudioParameterFloatAttributes sDbDisplayParams48Off = createAttributes<1> ("db", -48.0f);
const juce::AudioParameterFloatAttributes sHzDisplayParams =
    createAttributes (value2string<0, 0>, hzString2value, "hz");
const juce::AudioParameterFloatAttributes sSemitonesDisplayParams = createAttributes<0> ("st");
} // namespace afw::parameters
