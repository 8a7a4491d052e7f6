#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A tooltip window that serves one side of the editor. The editor has two: the main area's (component ID
// mainPanelID, left of the advanced panel) and the advanced panel's (any other ID). Each refuses the controls of the
// other side, so a tip always shows in the window that belongs to the control. The text is the control's name, with
// " (Disabled)" for a disabled control, then "\r\n" and its tooltip; the look-and-feel draws the first line as a
// title.
class CustomToolTipWindow : public juce::TooltipWindow
{
public:
    static constexpr auto mainPanelID = "MAINPANELTOOLTIP";
    static constexpr int advancedPanelX = 800; // design x where the advanced panel starts
    static constexpr int delayMs = 900;

    // designSpace: a component whose coordinates are the editor's design coordinates (the content component, or a
    // child at its origin without a transform). Sides are told apart there, so the split stays at the advanced
    // panel's edge whatever the editor's scale. It must outlive the window.
    CustomToolTipWindow (juce::Component* parent, juce::Component& designSpace);

    juce::String getTipFor (juce::Component& component) override;

    // This window's text for a control whose JUCE tooltip (the tooltip JUCE offers for it) is given: empty when the
    // window is disabled, the control lies on the other window's side or the tooltip is empty.
    juce::String tipFor (juce::Component& control, const juce::String& tooltip) const;

private:
    bool isMainWindow() const;
    bool isOnAdvancedSide (juce::Component& control) const;

    juce::Component& designSpace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolTipWindow)
};
