#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace afw::parameters
{
// Ready-made value texts that descriptors copy.
extern const juce::AudioParameterFloatAttributes sPercentageDisplayParams; // "50.0", label "%"
extern const juce::AudioParameterFloatAttributes sDbDisplayParams;         // "-12.5", label "db"
extern const juce::AudioParameterFloatAttributes sDbDisplayParams48Off;    // "off" at -48, else "-12.5 db"
extern const juce::AudioParameterFloatAttributes sHzDisplayParams;         // "440", label "hz"
extern const juce::AudioParameterFloatAttributes sSemitonesDisplayParams;  // "7", label "st"
} // namespace afw::parameters
