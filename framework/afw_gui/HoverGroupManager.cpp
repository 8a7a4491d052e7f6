/*
 * Works out one hover state for a group of components and shares it. Mouse events from the whole
 * desktop and a timer both end in update, which asks isOver, stores the answer in the members,
 * tells the owner and repaints on a change.
 */
#include "afw_gui/HoverGroupManager.h"

#include "afw_gui/ComponentProperties.h"

namespace afw::gui
{
HoverGroupManager::HoverGroupManager()
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    startTimerHz (pollingHz);
}

HoverGroupManager::~HoverGroupManager()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void HoverGroupManager::addComponent (juce::Component* component)
{
    components.emplace_back (component);
}

bool HoverGroupManager::isOver (juce::Point<int> screenPosition) const
{
    if (!enabled)
        return false;

    for (const auto& member : components)
    {
        auto* component = member.getComponent();
        if (component == nullptr)
            continue;

        // Bounds are relative to the parent, so a member without one cannot be compared with the
        // pointer.
        auto* parent = component->getParentComponent();
        if (parent == nullptr)
            continue;

        if (component->isMouseOverOrDragging (true))
            return true;

        // A member at x = 100 with width 50 counts from x = 88 to 161.
        const auto bounds = component->getBounds().expanded (margin);
        if (component->isVisible() && bounds.contains (parent->getLocalPoint (nullptr, screenPosition)))
            return true;
    }
    return false;
}

void HoverGroupManager::timerCallback()
{
    update (juce::Desktop::getMousePosition());
}

void HoverGroupManager::update (juce::Point<int> screenPosition)
{
    const auto over = isOver (screenPosition);

    for (auto& member : components)
        if (auto* component = member.getComponent())
            component->getProperties().set (sHoveredIdentifier, over);

    // This runs at every update, changed or not; only the repaint below waits for a change.
    if (onHoverChanged)
        onHoverChanged (over);

    if (over != wasOver)
        for (auto& member : components)
            if (auto* component = member.getComponent())
                component->repaint();

    wasOver = over;
}
} // namespace afw::gui
