#pragma once

#include "editor/modulation/ModulationFlow.h"

class MappingMatrixGui;
class SolvaneComponent;

// The modulation flow of one editor, between the effect page's handles and the hexagon's corners: hovering a handle
// lights the corner of its source, a right click opens that source's panel, dragging a handle shows a card and the
// corners that take the drop. The drag runs in the editor's own container, so drops are taken only inside it.
class AssignmentFlow : public ModulationFlow
{
public:
    // All three must outlive the flow; none is used before the first event.
    AssignmentFlow (juce::DragAndDropContainer& container, SolvaneComponent& hexagon, MappingMatrixGui& matrix);

    void setHoverFlow (int destination, bool hovered) override;
    void parameterRightClicked (int destination) override;
    void startDraggingFlow (const juce::String& name, int destination, juce::Component* source) override;

    // The container's drag started (the corners show where the handle may go) or ended (they rest).
    void dragStarted();
    void dragEnded();

private:
    bool isDestination (int destination) const;

    juce::DragAndDropContainer& container;
    SolvaneComponent& hexagon;
    MappingMatrixGui& matrix;
    // The source (0 none, k + 1 for source k) of the destination being dragged.
    int draggedFlow = -1;

    JUCE_DECLARE_NON_COPYABLE (AssignmentFlow)
};
