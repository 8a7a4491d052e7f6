/*
 * Turns drags on the frame into transforms of the drawn path. The border's constrainer hands each
 * new rectangle to the positioner, which forwards it to applyNewBounds() instead of setting the
 * bounds directly.
 */
#include "editor/hexagon/ResizeRectangle.h"

#include "editor/hexagon/PathDrawingSurface.h"

ResizeRectangle::ResizableRectanglePositioner::ResizableRectanglePositioner (ResizeRectangle& owner)
    : juce::Component::Positioner (owner)
    , rectangle (owner)
{
}

void ResizeRectangle::ResizableRectanglePositioner::applyNewBounds (const juce::Rectangle<int>& newBounds)
{
    rectangle.applyNewBounds (newBounds);
}

ResizeRectangle::ResizeRectangle (PathDrawingSurface& owner)
    : surface (owner)
{
    border.setBorderThickness (juce::BorderSize<int> (20));
    limits.setMinimumSize (minimumSize, minimumSize);
    // The component takes ownership of the positioner, so it is not deleted here.
    setPositioner (new ResizableRectanglePositioner (*this));
    addAndMakeVisible (border);
}

void ResizeRectangle::resized()
{
    border.setBounds (getLocalBounds());
}

void ResizeRectangle::applyNewBounds (const juce::Rectangle<int>& newBounds)
{
    const auto old = getBounds();
    const auto zone = border.getCurrentZone();

    if (zone.getZoneFlags() == juce::ResizableBorderComponent::Zone::centre)
    {
        surface.resizePath (juce::AffineTransform::translation ((float)(newBounds.getX() - old.getX()),
                                                                (float)(newBounds.getY() - old.getY())));
        setBounds (newBounds);
        return;
    }

    // Dragging the left edge of a frame at x 100, width 100, out to x 50 gives 150 / 100 = 1.5
    // about the right edge at 200, so the left side lands on 50.
    const auto scaleOf = [] (int newSize, int oldSize)
    { return oldSize < minimumSize ? 1.0f : (float)newSize / (float)oldSize; };
    const auto pivotX = (float)(zone.isDraggingLeftEdge() ? old.getRight() : old.getX());
    const auto pivotY = (float)(zone.isDraggingTopEdge() ? old.getBottom() : old.getY());
    const auto t = juce::AffineTransform::scale (scaleOf (newBounds.getWidth(), old.getWidth()),
                                                 scaleOf (newBounds.getHeight(), old.getHeight()), pivotX, pivotY);

    // The frame follows the transform, not newBounds, so an unscaled side keeps its size here too.
    setBounds (old.toFloat().transformedBy (t).getSmallestIntegerContainer());
    surface.resizePath (t);
}
