#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
// A button that shows different texts when on and off carries both texts as
// component properties; the look-and-feel reads them back.
void setButtonTextOnAndOff (juce::Button* button, const juce::String& onText, const juce::String& offText);
juce::String getButtonTextOn (juce::Button* button);
juce::String getButtonTextOff (juce::Button* button);
} // namespace afw::gui
