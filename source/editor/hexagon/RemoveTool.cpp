/*
 * Passes a clicked point to the surface for deletion and borrows its pen cursor.
 */
#include "editor/hexagon/RemoveTool.h"

#include "editor/hexagon/PathDrawingSurface.h"

void RemoveTool::pointClicked (const juce::MouseEvent&, PointComponent* point)
{
    surface.deletePoint (point);
}

juce::MouseCursor RemoveTool::getMouseCursor()
{
    return surface.getPenCursor();
}
