/*
 * Draws and drags one point, an anchor or a handle, and reports to the drawing surface it sits in.
 * JUCE bounds are whole pixels, so the exact float position is kept beside them and used while the
 * two agree. A press followed by a drag is reported as movement, one without a drag as a click on
 * release.
 */
#include "editor/hexagon/PointComponent.h"

#include "editor/lookandfeel/Colors.h"

namespace
{
const juce::Identifier slastXIdentifier ("lastX");
const juce::Identifier slastYIdentifier ("lastY");

juce::Point<int> truncated (juce::Point<float> p)
{
    return { (int)p.x, (int)p.y };
}
} // namespace

PointComponent::PointComponent (bool isHandle)
    : isCurveHandle (isHandle)
{
    setRepaintsOnMouseActivity (true);
}

juce::Point<float> PointComponent::getPointPosition() const
{
    // Placed at (10.7, 4.2), the centre is (10, 4) and the exact position comes back. Once a drag
    // has moved the centre to (11, 4) the two differ, and the centre counts.
    const juce::Point<int> centre (getX() + getWidth() / 2, getY() + getHeight() / 2);
    return centre == truncated (exactPosition) ? exactPosition : centre.toFloat();
}

void PointComponent::placeAt (juce::Point<float> position)
{
    exactPosition = position;
    setCentrePosition (truncated (position));
}

void PointComponent::storeLastPosition()
{
    const auto position = getPointPosition();
    getProperties().set (slastXIdentifier, (double)position.x);
    getProperties().set (slastYIdentifier, (double)position.y);
}

juce::Point<float> PointComponent::getLastPosition() const
{
    const auto& stored = getProperties();
    return { (float)(double)stored.getWithDefault (slastXIdentifier, -1.0),
             (float)(double)stored.getWithDefault (slastYIdentifier, -1.0) };
}

void PointComponent::parentHierarchyChanged()
{
    // Kept from the first fitting parent on, also after the component is detached.
    if (surface == nullptr)
        surface = dynamic_cast<DrawingSurfaceInterface*> (getParentComponent());
}

void PointComponent::paint (juce::Graphics& g)
{
    auto r = getLocalBounds().toFloat().reduced (1.0f);
    if (!isMouseOverOrDragging())
        r = r.reduced (2.0f);
    r.setSize (juce::jmax (0.0f, r.getWidth()), juce::jmax (0.0f, r.getHeight()));

    const bool pressed = isMouseButtonDown();
    const auto white = juce::Colours::white;
    const auto accent = isCurveHandle ? colors::mainControl : colors::sidebarOrange;

    g.setColour (pressed ? accent : white);
    if (isCurveHandle)
        g.fillEllipse (r);
    else
        g.fillRoundedRectangle (r, 2.0f);

    g.setColour (pressed ? white : accent);
    if (isCurveHandle)
        g.drawEllipse (r, 2.0f);
    else
        g.drawRoundedRectangle (r, 2.0f, 2.0f);
}

void PointComponent::mouseDown (const juce::MouseEvent& event)
{
    if (canBeDragged)
        dragger.startDraggingComponent (this, event);
    // Reset even when dragging is off, so that the release still counts as a click for such a
    // tool.
    dragged = false;
}

void PointComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (!canBeDragged)
        return;

    // Moved before the report, as pointMoved reads the new position from the component.
    dragger.dragComponent (this, event, &constrainer);
    dragged = true;
    if (surface != nullptr)
        surface->pointMoved (event, this);
}

void PointComponent::mouseUp (const juce::MouseEvent& event)
{
    juce::Component::mouseUp (event);
    // Last: the remove tool deletes this component from inside the call.
    if (event.originalComponent == this && !dragged && surface != nullptr)
        surface->pointClicked (event, this);
}

void PointComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (event.originalComponent == this && surface != nullptr)
        surface->pointDoubleClicked (event, this);
}
