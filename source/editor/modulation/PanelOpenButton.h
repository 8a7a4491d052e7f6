#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The button beside a modulation corner that shows and hides the corner's panel. Its toggle state and the panel's
// visibility always agree, whichever side changes first; hiding the button hides the panel.
class PanelOpenButton : public juce::DrawableButton, public juce::ComponentListener
{
public:
    // A panel deleted first is left alone.
    PanelOpenButton (const juce::String& name, juce::DrawableButton::ButtonStyle style, juce::Component* panel);
    ~PanelOpenButton() override;

    void buttonStateChanged() override;
    void visibilityChanged() override;
    void componentVisibilityChanged (juce::Component& component) override;

private:
    juce::Component::SafePointer<juce::Component> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelOpenButton)
};
