/*
 * Turns presses and drags into path edits and, on each external timer call, previews where the
 * next point would go. Press and preview both ask getDistanceNear, so the preview shows whether a
 * press would insert on the curve or append.
 */
#include "editor/hexagon/AddTool.h"

#include "editor/hexagon/PathDrawingSurface.h"

void AddTool::mouseDown (const juce::MouseEvent& event)
{
    if (circleMode)
    {
        // The press just clears the old path; the circle is built by the drag, from the press
        // position to the pointer, again on each move.
        surface.clearPath();
        return;
    }

    const auto position = event.getPosition().toFloat();
    if (const auto distance = surface.getDistanceNear (position))
        surface.createPointAlongPath (*distance);
    else
        surface.appendPoint (position);
}

void AddTool::mouseDrag (const juce::MouseEvent& event)
{
    if (circleMode)
        surface.createCircleCentred (event.getMouseDownPosition().toFloat(), event.getPosition().toFloat());
}

void AddTool::enable (bool shouldBeEnabled)
{
    if (!shouldBeEnabled)
        surface.hidePreview();
}

void AddTool::externalTimerCallback()
{
    if (circleMode)
    {
        surface.hidePreview();
        return;
    }

    const auto mouse = surface.getMouseXYRelative().toFloat();
    if (const auto distance = surface.getDistanceNear (mouse))
        surface.drawNewPointOnPath (*distance);
    else
        surface.drawNewPoint (mouse);

    surface.showPreview (surface.isMouseOverOrDragging());
    // Read after the preview is placed, because getMouseCursor chooses by isPreviewOnPath.
    surface.setMouseCursor (getMouseCursor());
    surface.repaint();
}

juce::MouseCursor AddTool::getMouseCursor()
{
    return surface.isPreviewOnPath() ? surface.getAddPenCursor() : surface.getPenCursor();
}
