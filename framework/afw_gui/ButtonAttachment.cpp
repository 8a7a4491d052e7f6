#include "afw_gui/ButtonAttachment.h"

namespace afw::gui
{
namespace
{
// The button showing a host's change on this thread, while it does.
thread_local const juce::Button* buttonShowingHostChange = nullptr;
} // namespace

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
    // A change written by another control of the editor is that control's click: its radio group follows it.
    const juce::ScopedValueSetter<const juce::Button*> fromHost (
        buttonShowingHostChange, PolledParameterAttachment::isControlWriting() ? buttonShowingHostChange : &button);
    button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    if (showing || followsHostInRadioGroup())
        return;
    attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
    if (onUserClick)
        onUserClick();
}

bool ButtonAttachment::followsHostInRadioGroup() const
{
    const auto* shown = buttonShowingHostChange;
    return shown != nullptr && shown != &button && button.getRadioGroupId() != 0 &&
           shown->getRadioGroupId() == button.getRadioGroupId() &&
           shown->getParentComponent() == button.getParentComponent();
}
} // namespace afw::gui
