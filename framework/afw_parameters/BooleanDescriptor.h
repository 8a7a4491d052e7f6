#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace afw::parameters
{
// One on/off host parameter as a plain record.
struct BooleanDescriptor
{
    juce::String id;
    juce::String label; // button name and text
    juce::String name;
    bool defaultValue = false;
    bool momentary = false; // on only while held, instead of a toggle
    juce::AudioParameterBoolAttributes attributes;
};
} // namespace afw::parameters
