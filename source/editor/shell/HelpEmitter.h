#pragma once

#include <juce_core/juce_core.h>

// A component that has a line of help to show in the help bar while the mouse is over it.
class HelpEmitter
{
public:
    virtual ~HelpEmitter() = default;

    virtual juce::String getHelpText() = 0;
};
