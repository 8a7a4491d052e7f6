/*
 * Switching the tool on or off just shows or hides the frame.
 */
#include "editor/hexagon/ResizeTool.h"

#include "editor/hexagon/PathDrawingSurface.h"

void ResizeTool::enable (bool shouldBeEnabled)
{
    surface.getResizeRectangle().setVisible (shouldBeEnabled);
}
