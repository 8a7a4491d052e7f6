#pragma once

#include <juce_core/juce_core.h>

namespace afw::parameters
{
// A value saved with the plug-in state that the host never sees or automates (T is bool or int).
template<typename T>
struct ValueDescriptor
{
    juce::String id;    // property name, before any prefix or instance suffix
    juce::String label; // toggle text for bool values
    T defaultValue{};
};
} // namespace afw::parameters
