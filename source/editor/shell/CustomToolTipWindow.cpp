#include "editor/shell/CustomToolTipWindow.h"

CustomToolTipWindow::CustomToolTipWindow (juce::Component* parent, juce::Component& designSpaceToUse)
    : juce::TooltipWindow (parent, 900)
    , designSpace (designSpaceToUse)
{
}
