#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An opaque white card behind a group of displays, so the controls under it do not show through while it fades.
class Background : public juce::Component
{
public:
    Background();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
};
