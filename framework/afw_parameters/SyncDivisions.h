#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

namespace afw::parameters::sync_divisions
{
// The tempo divisions every tempo-synced control shares, from "1/64 t" (index 0) to "16/1" (index 33).
extern const juce::StringArray names;
// names up to "1/2 d", then "1 bars", "2 bars", "3 bars", "4 bar" (22 entries).
extern const juce::StringArray namesWithBars;
// 0 ... 33, step 1: a slider over the division indices.
extern const juce::NormalisableRange<float> sync_range;
// Length of each division in quarter notes.
extern const std::vector<float> factors;

// The name at the value truncated towards zero; the value must index the table.
juce::String syncFromValue (float value, int maximumLength);
juce::String syncFromValueWithBars (float value, int maximumLength);

// A typed division name (spaces and case ignored) as its index; any other text as its leading number.
float syncNameToValue (const juce::String& text);

extern const juce::AudioParameterFloatAttributes sSyncDisplayParameters;
extern const juce::AudioParameterFloatAttributes sSyncDisplayParametersWithBars;
} // namespace afw::parameters::sync_divisions
