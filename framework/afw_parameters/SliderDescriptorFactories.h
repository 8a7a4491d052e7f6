#pragma once

#include "afw_parameters/SliderDescriptor.h"
#include "afw_parameters/ValueTexts.h"

namespace afw::parameters
{
// Slider records for the usual kinds of value. In each, an empty label and then an empty name take the ID.

// 0 ... 1 (or -1 ... 1 when bipolar) shown as a percentage; greyed out at 0.
SliderDescriptor<float> createPercentageDescriptor (juce::String id, juce::String label, juce::String name,
                                                    float defaultValue, bool bipolar);

// Milliseconds on the given range, default 50 ms; greyed out at 0.
SliderDescriptor<float> createMsDescriptor (juce::String id, juce::String label, juce::String name,
                                            const juce::NormalisableRange<float>& range);

// Milliseconds from minimum to maximum, continuous, with more travel at the low end; the default (100 ms unless
// given) is limited to the range; greyed out at 0.
SliderDescriptor<float> createMsDescriptor (juce::String id, juce::String label, juce::String name, float minimum,
                                            float maximum, float defaultValue = 100.0f);

// 0.1 Hz ... 20 Hz on a logarithmic scale, default 1 Hz.
SliderDescriptor<float> createFreqDescriptor (juce::String id, juce::String label, juce::String name);

// Decibels from minimum to maximum in 0.1 dB steps; greyed out at 0.
SliderDescriptor<float> createDbDescriptor (juce::String id, juce::String label, juce::String name, float minimum,
                                            float maximum, float defaultValue);

// Fills in the label and name that were left empty (used by every factory).
SliderDescriptor<float> makeNamedSliderDescriptor (juce::String id, juce::String label, juce::String name);

// The parameter stays 0 ... 1 and shows (and reads typed) frequencies of the logarithmic range lo ... hi.
template<int lo, int hi>
SliderDescriptor<float> createNormalisedFreqDescriptor (juce::String id, juce::String label, juce::String name,
                                                        float defaultValue)
{
    auto descriptor = makeNamedSliderDescriptor (std::move (id), std::move (label), std::move (name));
    descriptor.range = sNormalisedRange;
    descriptor.defaultValue = defaultValue;
    descriptor.attributes = createAttributes (normalisedToHzString<lo, hi>, hzString2normalised<lo, hi>, {});
    return descriptor;
}
} // namespace afw::parameters
