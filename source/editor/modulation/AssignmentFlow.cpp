/*
 * Translates events on a destination's handle into states of the hexagon. Each event carries a
 * destination index, which the matrix turns into the assigned source before the hexagon is told. A
 * drag runs in order: startDraggingFlow remembers the source, dragStarted shows it on the corners
 * and dragEnded puts them back to rest.
 */
#include "editor/modulation/AssignmentFlow.h"

#include "editor/hexagon/SolvaneComponent.h"
#include "editor/modulation/FlowCard.h"
#include "editor/modulation/MappingMatrixGui.h"

AssignmentFlow::AssignmentFlow (juce::DragAndDropContainer& containerToUse, SolvaneComponent& hexagonToUse,
                                MappingMatrixGui& matrixToUse)
    : container (containerToUse)
    , hexagon (hexagonToUse)
    , matrix (matrixToUse)
{
}

bool AssignmentFlow::isDestination (int destination) const
{
    // The upper limit is the number of assignment controls, so the lookups that follow stay inside
    // the array.
    return destination >= 0 && destination < matrix.assignGuis.size();
}

void AssignmentFlow::setHoverFlow (int destination, bool hovered)
{
    if (isDestination (destination))
        hexagon.setAssignFlowState (hovered ? CornerState::hover : CornerState::idle,
                                    matrix.getAssignationIndex (destination));
}

void AssignmentFlow::parameterRightClicked (int destination)
{
    // Goes from choice index back to source index: choice 4 opens source 3, and an unassigned
    // destination passes -1.
    if (isDestination (destination))
        hexagon.openAssignmentWindow (matrix.getAssignationIndex (destination) - 1);
}

void AssignmentFlow::startDraggingFlow (const juce::String& name, int destination, juce::Component* source)
{
    // Every mouse-drag event of the handle lands here; the card is built once, when the drag starts.
    if (!isDestination (destination) || source == nullptr || container.isDragAndDropActive())
        return;

    // Stored before the drag begins, because dragStarted reads it. The destination index travels
    // as the drag's description.
    draggedFlow = matrix.getAssignationIndex (destination);
    container.startDragging (juce::var (destination), source, juce::ScaledImage (flowcard::makeFlowCard (name), 1.0),
                             false);
}

void AssignmentFlow::dragStarted()
{
    hexagon.setAssignFlowState (CornerState::drag, draggedFlow);
}

void AssignmentFlow::dragEnded()
{
    hexagon.setAssignFlowState (CornerState::idle, 0);
}
