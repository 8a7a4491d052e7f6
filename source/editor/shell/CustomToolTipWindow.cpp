#include "CustomToolTipWindow.h"

CustomToolTipWindow::CustomToolTipWindow (juce::Component* parent, juce::Component& space)
    : juce::TooltipWindow (parent, delayMs)
    , designSpace (space)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

juce::String CustomToolTipWindow::getTipFor (juce::Component& component)
{
    return tipFor (component, juce::TooltipWindow::getTipFor (component));
}

juce::String CustomToolTipWindow::tipFor (juce::Component& control, const juce::String& tooltip) const
{
    if (!isEnabled() || tooltip.isEmpty() || isOnAdvancedSide (control) == isMainWindow())
        return {};
    return control.getName() + (control.isEnabled() ? "" : " (Disabled)") + "\r\n" + tooltip;
}

bool CustomToolTipWindow::isMainWindow() const
{
    return getComponentID() == mainPanelID;
}

bool CustomToolTipWindow::isOnAdvancedSide (juce::Component& control) const
{
    // The control's left edge in design coordinates (screen pixels would move the split with the editor's scale),
    // rounded so that a scaled round trip lands on the design pixel it started from.
    const auto left = designSpace.getLocalPoint (&control, juce::Point<float>()).x;
    return juce::roundToInt (left) >= advancedPanelX;
}
