#pragma once

#include "afw_parameters/FrequencyRange.h"

#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>

namespace afw::parameters
{
// Conversions between parameter values and the texts hosts and controls show. Units follow the number after one
// blank, in lower case. Typed text is read by its leading number; where a control has a unit, a typed unit of the
// same quantity is honoured ("1.5 s" in a millisecond control is 1500).
// Value-to-text functions take the JUCE attribute arguments (value, maximum length); the length is ignored.

using StringFromValue = std::function<juce::String (float, int)>;
using ValueFromString = std::function<float (const juce::String&)>;

// <1, 0>: one decimal, exactly "0" at zero. <0, 0>: nearest integer, halves to even.
template<int numDecimals, int variant>
juce::String value2string (float value, int maximumLength);
template<>
juce::String value2string<1, 0> (float value, int maximumLength);
template<>
juce::String value2string<0, 0> (float value, int maximumLength);

// <1>: value x 100 with one decimal, exactly "100" at 1.
template<int numDecimals>
juce::String value2PercentageString (float value, int maximumLength);
template<>
juce::String value2PercentageString<1> (float value, int maximumLength);

// "%.0f ms" below 1000 ms, "%.2f s" from there up.
juce::String millisecondsToString (float milliseconds, int maximumLength);

// "%.0f hz" below 1 kHz, "%.1f khz" below 20 kHz, "%.0f khz" above.
juce::String freqToString (float hz, int maximumLength);

// A 0 ... 1 value shown as the frequency it stands for on the logarithmic range lo ... hi.
template<int lo, int hi>
juce::String normalisedToHzString (float value, int maximumLength)
{
    return freqToString (sharedFrequencyRange<lo, hi>().convertFrom0to1 (value), maximumLength);
}

// The leading number; no number reads as 0.
float string2value (const juce::String& text);

// The leading number as a fraction of 100: "50" and "50 %" both read 0.5.
float percentageString2value (const juce::String& text);

// Milliseconds, or seconds when typed with "s".
float millisecondsString2value (const juce::String& text);

// Hertz, or kilohertz when typed with "k" or "khz".
float hzString2value (const juce::String& text);

// A typed frequency (as hzString2value reads it) as its 0 ... 1 position on the range lo ... hi, limited to it.
template<int lo, int hi>
float hzString2normalised (const juce::String& text)
{
    const auto hz = hzString2value (text);

    if (!(hz > static_cast<float> (lo)))
        return 0.0f;

    if (hz >= static_cast<float> (hi))
        return 1.0f;

    return sharedFrequencyRange<lo, hi>().convertTo0to1 (hz);
}

juce::AudioParameterFloatAttributes createAttributes (StringFromValue valueToText, ValueFromString textToValue,
                                                      const juce::String& label);

// Passed as an off value, means "no value reads off".
constexpr float noOffValue = 666.0f;

// A number with numDecimals decimals (value2string) and the unit as the attribute label.
template<int numDecimals>
juce::AudioParameterFloatAttributes createAttributes (const juce::String& label);
template<>
juce::AudioParameterFloatAttributes createAttributes<0> (const juce::String& label);
template<>
juce::AudioParameterFloatAttributes createAttributes<1> (const juce::String& label);

// As above, but the value equal to offValue reads "off" (and "off" reads back as it). The unit then becomes part of
// the text and the attribute label stays empty. noOffValue gives the plain form.
template<int numDecimals>
juce::AudioParameterFloatAttributes createAttributes (const juce::String& label, float offValue);
template<>
juce::AudioParameterFloatAttributes createAttributes<1> (const juce::String& label, float offValue);
} // namespace afw::parameters
