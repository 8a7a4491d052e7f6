/*
 * Turns mouse callbacks into two boolean properties on the event's component and repaints it when
 * one changes. The handlers go through setHover and setDragHover, which both end in setFlag, the
 * one place that writes. The manager keeps no state of its own, so the last known state lives in
 * the components.
 */
#include "afw_gui/HoverManager.h"

#include "afw_gui/ComponentProperties.h"

namespace afw::gui
{
namespace
{
void setFlag (juce::Component* component, const juce::Identifier& property, bool value)
{
    if (component == nullptr)
        return;

    // Mouse moves arrive in quick succession; this comparison keeps repeated equal states from
    // repainting each time.
    auto& properties = component->getProperties();
    if (static_cast<bool> (properties.getWithDefault (property, false)) == value)
        return;

    properties.set (property, value);
    component->repaint();
}
} // namespace

void HoverManager::setHover (juce::Component* component, bool hovered)
{
    setFlag (component, sHoveredIdentifier, hovered);
}

void HoverManager::setDragHover (juce::Component* component, bool dragHovered)
{
    setFlag (component, sDragHoveredIdentifier, dragHovered);
}

void HoverManager::mouseMove (const juce::MouseEvent& event)
{
    setDragHover (event.eventComponent, event.mouseWasDraggedSinceMouseDown());
}

void HoverManager::mouseEnter (const juce::MouseEvent& event)
{
    setHover (event.eventComponent, true);
    setDragHover (event.eventComponent, event.mouseWasDraggedSinceMouseDown());
}

void HoverManager::mouseExit (const juce::MouseEvent& event)
{
    setHover (event.eventComponent, false);
    setDragHover (event.eventComponent, false);
}

void HoverManager::mouseDrag (const juce::MouseEvent& event)
{
    setDragHover (event.eventComponent, true);
}

void HoverManager::mouseUp (const juce::MouseEvent& event)
{
    // Only the drag state ends here: the pointer may still be over the component, and mouseExit
    // clears the hover.
    setDragHover (event.eventComponent, false);
}
} // namespace afw::gui
