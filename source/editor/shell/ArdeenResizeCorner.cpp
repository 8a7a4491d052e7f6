/*
 * Passes a double-click on the resize corner to the parent, converted to the parent's coordinates;
 * without a parent it is dropped.
 */
#include "editor/shell/ArdeenResizeCorner.h"

ArdeenResizeCorner::ArdeenResizeCorner (juce::Component* componentToResize,
                                        juce::ComponentBoundsConstrainer* boundsConstrainer)
    : juce::ResizableCornerComponent (componentToResize, boundsConstrainer)
{
}

void ArdeenResizeCorner::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (event.getEventRelativeTo (parent));
}
