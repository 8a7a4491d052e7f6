#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The card that asks before a modulation panel removes all its mappings. It lives in the panel's parent, centred
// there; the panel wires "Clear".
class TrashAlertWindow : public juce::Component
{
public:
    TrashAlertWindow();

    void resized() override;
    void paint (juce::Graphics& g) override;
    void parentSizeChanged() override;

    juce::Label titleLabel, messageLabel;
    juce::ToggleButton clearButton, cancelButton;

    static constexpr int windowWidth = 332, windowHeight = 200;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrashAlertWindow)
};
