#pragma once

#include "afw_gui/PolledParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
// A toggle bound to an on/off host parameter: a click is one complete gesture; host changes set the toggle (with
// its click notification, so owners' click handlers follow) without writing back. A host's change that switches a
// radio button on switches the others of its group off in view only: their parameters are the host's (a change that
// another control of the editor writes is that control's click, and their parameters follow). The button must outlive
// the attachment.
class ButtonAttachment : private juce::Button::Listener
{
public:
    ButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Button& button);
    ~ButtonAttachment() override;

    // Runs after a click of the user's (or of code) has been sent to the host, never when a host change is shown:
    // the place for writes that follow from the click, which must not answer the host's own changes.
    std::function<void()> onUserClick;

private:
    void show (float plainValue);
    void buttonClicked (juce::Button*) override;
    // Whether this button is being switched off because a host's change switched on another of its radio group.
    bool followsHostInRadioGroup() const;

    juce::Button& button;
    PolledParameterAttachment attachment;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE (ButtonAttachment)
};
} // namespace afw::gui
