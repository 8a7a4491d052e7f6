#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace afw::parameters
{
// One choice host parameter as a plain record; the choices are shown as items 1 ... n.
struct ComboBoxDescriptor
{
    juce::String id;
    juce::String label;
    juce::String name;
    juce::StringArray choices;
    int defaultIndex = 0;
    // Kept for readers that expect them in every choice record; nothing acts on them.
    juce::String reservedText;
    bool reservedFlag = false;
    juce::AudioParameterChoiceAttributes attributes;
};
} // namespace afw::parameters
