/*
 * Stores a button's two texts in its property set, with a flag that marks the button as having
 * them, and reads them back.
 */
#include "afw_gui/ButtonText.h"

#include "afw_gui/ComponentProperties.h"

namespace afw::gui
{
void setButtonTextOnAndOff (juce::Button* button, const juce::String& onText, const juce::String& offText)
{
    auto& properties = button->getProperties();
    properties.set (sTextOnOffIdentifier, true);
    properties.set (sButtonOnTextIdentifier, onText);
    properties.set (sButtonOffTextIdentifier, offText);
}

juce::String getButtonTextOn (juce::Button* button)
{
    // A button whose texts were never set gives an empty string, not an error.
    return button->getProperties().getWithDefault (sButtonOnTextIdentifier, juce::String()).toString();
}

juce::String getButtonTextOff (juce::Button* button)
{
    return button->getProperties().getWithDefault (sButtonOffTextIdentifier, juce::String()).toString();
}
} // namespace afw::gui
