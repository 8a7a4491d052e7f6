#include "engine/dsp/SampleAndHoldContinuous.h"

#include <juce_core/juce_core.h>

void SampleAndHoldContinuous::setHoldRate (float newRate) noexcept
{
    // NaN, non-positive and too-high rates fall back to the nearest valid length.
    const auto rate = newRate > 1.0f ? juce::jmin (newRate, static_cast<float> (referenceRate)) : 1.0f;
    holdLength = juce::jmax (1.0, referenceRate / static_cast<double> (rate));
}

void SampleAndHoldContinuous::passThrough (float lastInput) noexcept
{
    counter = 2.0;
    previousInput = held = lastInput;
}
