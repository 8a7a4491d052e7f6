#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A row of buttons shown as one segmented control: equal slots side by side, a frame around each (the selected one
// in the accent colour) and a title under the row naming the option under the mouse, else the selected one. The
// selection is the buttons' own toggle state (usually a radio group). The buttons belong to the caller and may be
// deleted before or after the multi-button: a deleted button keeps its slot empty, and a button that outlives the
// multi-button never calls back into it.
class MultiButton : public juce::Component, public juce::Button::Listener
{
public:
    MultiButton();
    ~MultiButton() override;

    // Shows the button in the next slot and repaints on its clicks and state changes (its onStateChange is
    // replaced).
    void addButton (juce::Button* button);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::Path slotFrame (juce::Rectangle<int> area, size_t slot) const;

    std::vector<juce::Component::SafePointer<juce::Button>> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiButton)
};
