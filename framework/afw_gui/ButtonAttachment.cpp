#include "afw_gui/ButtonAttachment.h"

namespace afw::gui
{
ButtonAttachment::ButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                    juce::Button& buttonToUse)
    : button (buttonToUse)
    , attachment (*state.getParameter (parameterID), [this] (float v) { show (v); })
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener (this);
}

void ButtonAttachment::show (float plainValue)
{
    const juce::ScopedValueSetter<bool> scope (showing, true);
    button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    if (showing)
        return;
    attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
    if (onUserClick)
        onUserClick();
}
} // namespace afw::gui
