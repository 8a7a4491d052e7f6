/*
 * Owns the panels and reacts to their visibility changes. Showing a panel, from whatever caller,
 * ends in componentVisibilityChanged, which hides the others, publishes the rectangle and calls
 * the callbacks. Assignment changes arrive through a callback placed on every assign control of
 * the matrix, which the destructor takes back.
 */
#include "ModulationPanels.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/modulation/AssignGui.h"
#include "editor/modulation/FollowerModulationPanel.h"
#include "editor/shell/EngineLink.h"

ModulationPanels::ModulationPanels (EngineLink& linkToUse, MappingMatrixGui& matrixToUse,
                                    std::function<void (int)> opened, std::function<void()> closed)
    : matrix (matrixToUse)
    , link (linkToUse)
    , onPanelOpened (std::move (opened))
    , onPanelClosed (std::move (closed))
{
    // Panels are added in number order, because getPanel finds number n at position n - 1.
    for (int number = 1; number < numPanels; ++number)
        panels.add (new ModulationPanel (link.getState(), number, matrix));
    panels.add (new FollowerModulationPanel (link, matrix));

    for (auto* panel : panels)
    {
        // Hidden before the listener is added, so the start state calls no callback.
        panel->setVisible (false);
        panel->addComponentListener (this);
    }

    for (auto* assignGui : matrix.assignGuis)
    {
        assignGui->onAssignationChanged = [this] (int)
        {
            for (auto* panel : panels)
            {
                panel->resized();
                panel->update();
            }
        };
        for (auto* slider : assignGui->sliders)
        {
            slider->getProperties().set (afw::gui::sTextRotarySliderIdentifier, true);
            slider->setPopupDisplayEnabled (false, false, nullptr, 2000);
        }
    }
}

ModulationPanels::~ModulationPanels()
{
    setBlurRectangle ({});
    // These callbacks capture this, and the matrix outlives the panels.
    for (auto* assignGui : matrix.assignGuis)
        assignGui->onAssignationChanged = nullptr;
    for (auto* panel : panels)
        panel->removeComponentListener (this);
}

ModulationPanel* ModulationPanels::getPanel (int number) const
{
    return juce::isPositiveAndBelow (number - 1, panels.size()) ? panels[number - 1] : nullptr;
}

void ModulationPanels::setAllVisible (bool shouldBeVisible)
{
    // When showing, each panel hides the one before it, so only the last stays open.
    for (auto* panel : panels)
        panel->setVisible (shouldBeVisible);
}

void ModulationPanels::update()
{
    for (auto* panel : panels)
        panel->update();
}

void ModulationPanels::setBlurRectangle (juce::Rectangle<float> bounds)
{
    link.getBlobPublisher().setBlurRectangle (bounds);
}

void ModulationPanels::componentVisibilityChanged (juce::Component& component)
{
    auto* shown = dynamic_cast<ModulationPanel*> (&component);
    if (shown == nullptr || !panels.contains (shown))
        return;

    if (!shown->isVisible())
    {
        setBlurRectangle ({});
        if (onPanelClosed)
            onPanelClosed();
        return;
    }

    // Hiding a panel re-enters this method, which clears the rectangle and reports a close; the
    // new rectangle and the opened call must therefore come after this loop.
    for (auto* panel : panels)
        if (panel != shown)
            panel->setVisible (false);

    // Measured from the parent's bottom edge, as the blob draws it.
    const auto b = shown->getBounds().toFloat();
    // A panel at y = 100, 200 high, in a parent 600 high gives 600 - 100 - 200 = 300.
    const auto parentHeight = (float)shown->getParentHeight();
    setBlurRectangle ({ b.getX(), parentHeight - b.getY() - b.getHeight(), b.getWidth(), b.getHeight() });
    if (onPanelOpened)
        onPanelOpened (shown->getComponentID().getIntValue());
}
