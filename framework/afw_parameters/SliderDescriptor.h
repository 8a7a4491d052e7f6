#pragma once

#include "afw_parameters/SharedRanges.h"

#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::parameters
{
// One float parameter as a plain, freely copied record: the layout turns it into a host parameter, the mirrors
// find that parameter again by ID, and the controls kit builds one slider from it.
template<typename T>
struct SliderDescriptor
{
    juce::String id;
    juce::String label; // control name and modulation-destination label
    juce::String name;  // host name, before any group prefix
    juce::NormalisableRange<T> range = sNormalisedRange;
    T defaultValue = 0;
    juce::AudioParameterFloatAttributes attributes;
    bool greyOut = false;
    T greyOutValue = -1;
    // Kept for readers that expect them in every slider record; nothing acts on them.
    T rampLengthSeconds = static_cast<T> (0.02);
    bool reservedFlag = false;
    bool isModulationDestination = true;
    // The controls kit calls this once per control and owns the result; never leave it empty.
    std::function<juce::Slider*()> createSlider = [] { return new juce::Slider(); };
};
} // namespace afw::parameters
