/*
 * Turns a right click on a component into a parameter index for the editor, read from the
 * component's ID.
 */
#include "editor/pages/RightClickManager.h"

#include "editor/shell/SolvaneAudioProcessorEditorComponent.h"

RightClickManager::RightClickManager (SolvaneAudioProcessorEditorComponent& editorToUse)
    : editor (editorToUse)
{
}

void RightClickManager::mouseDown (const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || event.eventComponent == nullptr)
        return;

    const auto id = event.eventComponent->getComponentID();
    // Nine digits fit an int. IDs count from 1, so "12" gives index 11; an empty or non-numeric ID
    // gives -1.
    const auto isNumber = id.isNotEmpty() && id.length() <= 9 && id.containsOnly ("0123456789");
    editor.parameterRightClicked (isNumber ? id.getIntValue() - 1 : -1);
}
