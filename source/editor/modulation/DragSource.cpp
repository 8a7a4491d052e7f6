/*
 * Shows, hides and serves the drag handle of one control. It listens to the control's mouse events
 * as well as its own: both decide visibility, but only its own start the hover flow, the dashed
 * box and a drag. Hiding goes through a timer, which gives the pointer time to cross from the
 * control to the handle.
 */
#include "editor/modulation/DragSource.h"

#include "BinaryData.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/modulation/ModulationFlow.h"

DragSource::DragSource (ModulationFlow& flowToUse, int number, juce::Component* controlToUse,
                        DragSourceManager& managerToUse, bool isBandHandle)
    : control (controlToUse)
    , bandHandle (isBandHandle)
    , flow (flowToUse)
    , manager (managerToUse)
{
    // The second argument includes nested children, so a slider's text box counts as part of the
    // control.
    if (control != nullptr)
        control->addMouseListener (this, true);

    setComponentID (juce::String (number));
    getProperties().set (afw::gui::sModulatedIdentifier, true);
    handleImage = juce::Drawable::createFromImageData (BinaryData::draganddropsource_svg,
                                                       (size_t)BinaryData::draganddropsource_svgSize);
    updateVisibility();
}

DragSource::~DragSource()
{
    // The safe pointer is null if the control was deleted first, and then there is nothing to
    // detach from.
    if (control != nullptr)
        control->removeMouseListener (this);
}

int DragSource::destination() const
{
    // Handle numbers start at 1, so component ID "8" stands for destination 7.
    return getComponentID().getIntValue() - 1;
}

bool DragSource::isPointerOver() const
{
    return isMouseOverOrDragging (true) || (control != nullptr && control->isMouseOverOrDragging (true));
}

void DragSource::show (bool shouldShow)
{
    if (bandHandle)
    {
        // Only the wish is recorded; the handle's visibility is left as it is.
        getProperties().set (afw::gui::sShouldBeDisplayedIdentifier, shouldShow);
        return;
    }

    // Showing cancels a pending hide. A repeated hide request while the timer runs is ignored, so
    // the delay counts from the first one.
    if (shouldShow)
    {
        stopTimer();
        setVisible (true);
    }
    else if (!isTimerRunning())
    {
        hideRequestedAt = juce::Time::getMillisecondCounter();
        startTimer (hideDelayMs);
    }
}

void DragSource::updateVisibility()
{
    show (isPointerOver());
}

void DragSource::timerCallback()
{
    // A timer's first call may come early; the handle never goes before the full delay.
    const auto elapsed = (int)(juce::Time::getMillisecondCounter() - hideRequestedAt);
    // A call after 280 ms, for example, restarts the timer for the remaining 20 ms.
    if (elapsed < hideDelayMs)
    {
        startTimer (hideDelayMs - elapsed);
        return;
    }

    stopTimer();
    setVisible (false);
}

void DragSource::mouseEnter (const juce::MouseEvent& event)
{
    updateVisibility();
    // Events from the control arrive here too; they update the visibility above and go no further.
    if (event.eventComponent != this)
        return;

    flow.setHoverFlow (destination(), true);
    manager.displayDashedBox (bandHandle ? this : control.getComponent(), bandHandle);
}

void DragSource::mouseExit (const juce::MouseEvent& event)
{
    updateVisibility();
    if (event.eventComponent != this)
        return;

    flow.setHoverFlow (destination(), false);
    manager.hideDashedBox();
}

void DragSource::mouseDrag (const juce::MouseEvent& event)
{
    if (event.originalComponent == this)
        flow.startDraggingFlow (control != nullptr ? control->getName() : juce::String(), destination(), this);
}

void DragSource::visibilityChanged()
{
    // The band's label and its handle take turns: the label asks to be displayed exactly while the
    // handle is hidden.
    if (bandHandle && control != nullptr)
        control->getProperties().set (afw::gui::sShouldBeDisplayedIdentifier, !isVisible());
}

void DragSource::paint (juce::Graphics& g)
{
    if (handleImage != nullptr)
        handleImage->drawWithin (g, getLocalBounds().toFloat(),
                                 juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize, 1.0f);
}
