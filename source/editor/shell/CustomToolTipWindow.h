#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A tooltip window that serves one side of the editor: the main area's or the advanced panel's. designSpace is a
// component whose coordinates are the editor's design coordinates. Until the side routing lands it shows every tip.
class CustomToolTipWindow : public juce::TooltipWindow
{
public:
    CustomToolTipWindow (juce::Component* parent, juce::Component& designSpace);

private:
    juce::Component& designSpace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolTipWindow)
};
