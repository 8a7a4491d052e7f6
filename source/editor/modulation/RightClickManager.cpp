/*
 * Turns a right click on a numbered control into a request for its destination.
 */
#include "editor/modulation/RightClickManager.h"

#include "editor/modulation/ModulationFlow.h"

RightClickManager::RightClickManager (ModulationFlow& flowToUse)
    : flow (flowToUse)
{
}

void RightClickManager::mouseDown (const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || event.eventComponent == nullptr)
        return;

    const auto id = event.eventComponent->getComponentID();
    // Nine digits always fit an int. "12" gives destination 11, "7a" gives -1.
    const auto isNumber = id.isNotEmpty() && id.length() <= 9 && id.containsOnly ("0123456789");
    flow.parameterRightClicked (isNumber ? id.getIntValue() - 1 : -1);
}
