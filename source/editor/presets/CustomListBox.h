#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A list box that swallows every key: arrows and Return change nothing, and no key reaches the components above it
// while it has the keyboard focus.
class CustomListBox : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;

    bool keyPressed (const juce::KeyPress&) override { return true; }
};
