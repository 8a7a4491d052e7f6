#include "afw_gui/ButtonText.h"

namespace afw::gui
{
void setButtonTextOnAndOff (juce::Button* button, const juce::String& onText, const juce::String& offText)
{
    auto& properties = button->getProperties();
    properties.set ("TextOnOff", true);
    properties.set ("ButtonOnText", onText);
    properties.set ("ButtonOffText", offText);
}

juce::String getButtonTextOn (juce::Button* button)
{
    return button->getProperties().getWithDefault ("ButtonOnText", juce::String()).toString();
}

juce::String getButtonTextOff (juce::Button* button)
{
    return button->getProperties().getWithDefault ("ButtonOffText", juce::String()).toString();
}
} // namespace afw::gui
