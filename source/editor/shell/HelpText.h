#pragma once

#include "editor/shell/Scalable.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A one-line help bar: an info icon, then the help of the component under the mouse (a HelpEmitter), else the
// default text. It learns of the mouse through mouseMove events passed to it and, while its timer runs, checks
// every 100 ms whether the mouse has left the emitter.
class HelpText : public juce::Component, public juce::Timer, public Scalable
{
public:
    HelpText();

    void setDefaultText (const juce::String& text);
    const juce::String& getCurrentText() const noexcept { return currentText; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void timerCallback() override;

private:
    void showDefault();

    juce::Image icon;
    juce::String currentText, defaultText;
    juce::Font font;
    // The emitter is someone else's component and may go first: held by a safe pointer, never by a bare one.
    juce::Component::SafePointer<juce::Component> currentEmitter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpText)
};
