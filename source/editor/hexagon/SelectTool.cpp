/*
 * Maps mouse events to edits of the path: a position is first turned into a distance along the
 * path, and that distance picks the segment to act on. Positions with no path near them do
 * nothing, except that moving there clears the highlight.
 */
#include "editor/hexagon/SelectTool.h"

#include "editor/hexagon/PathDrawingSurface.h"

void SelectTool::pointDoubleClicked (const juce::MouseEvent&, PointComponent* point)
{
    // A handle's component ID holds the number that flattenLine() takes.
    if (point->getIsCurveHandle())
        surface.flattenLine (point->getComponentID().getIntValue());
}

void SelectTool::mouseDown (const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        return;

    if (const auto distance = surface.getDistanceNear (event.getPosition().toFloat()))
        surface.openSegmentMouseStateMenu (*distance);
}

void SelectTool::mouseMove (const juce::MouseEvent& event)
{
    if (const auto distance = surface.getDistanceNear (event.getPosition().toFloat()))
    {
        const auto segment = surface.getSegmentAt (*distance);
        if (segment != 0 && segment != surface.getHoveredSegment())
            surface.highlightHoveredPath (segment);
    }
    else if (surface.getHoveredSegment() != -1)
    {
        // -1 stands for no hovered segment; the check above avoids clearing twice.
        surface.highlightHoveredPath (-1);
    }
}

void SelectTool::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (const auto distance = surface.getDistanceNear (event.getPosition().toFloat()))
        surface.createPointAlongPath (*distance);
}
