/*
 * Holds the curve's breakpoints as child components placed in pixels and turns changes to them
 * into a normalised curve for the engine. Mouse edits and loaded curves both end in pathChanged,
 * which rebuilds the drawn polyline and publishes a new curve through the hand-off. When points
 * are added or removed, sort has to run first, because the drag constrainer finds a point's
 * neighbours through the component ID that sort assigns. The playback setters only store atomics,
 * which the 40 Hz timer turns into repaints.
 */
#include "engine/hexagon/Timeline.h"

#include <algorithm>
#include <cmath>

Timeline::PointComponent::PointComponent (Timeline& owner)
    : timeline (owner)
{
}

void Timeline::PointComponent::paint (juce::Graphics& g)
{
    timeline.paintPoint (g, *this);
}

void Timeline::PointComponent::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void Timeline::PointComponent::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void Timeline::PointComponent::mouseDown (const juce::MouseEvent& e)
{
    timeline.startDraggingComponent (this, e);
}

void Timeline::PointComponent::mouseDrag (const juce::MouseEvent& e)
{
    // The drag passes through the constrainer first, so pathChanged publishes the limited
    // position, once per drag event.
    timeline.dragComponent (this, e, &timeline.constrainer);
    timeline.pathChanged();
}

void Timeline::PointComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    // Deletes this component: nothing may touch it afterwards.
    timeline.deletePoint (this);
}

Timeline::PointConstrainer::PointConstrainer (Timeline& owner)
    : timeline (owner)
{
}

void Timeline::PointConstrainer::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
{
    // The ID must match the array index, or the point would be held between the wrong neighbours.
    const auto index = component.getComponentID().getIntValue();
    const auto centre = timeline.constrainPosition (index, bounds.getCentre());
    component.setBounds (bounds.withCentre (centre));
}

// Running trapezoid sum, so the last point carries the whole area: (0, 1), (0.5, 1), (1, 0) give
// 0, 0.5 and 0.75. Expects ascending x, since a step back would subtract area.
void Timeline::computeAreas (Curve& curve)
{
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i].distanceFromStart = i == 0 ? 0.0f
                                            : curve[i - 1].distanceFromStart +
                                                  (curve[i].x - curve[i - 1].x) * (curve[i - 1].y + curve[i].y) * 0.5f;
}

Timeline::Timeline()
{
    startTimerHz (40);
}

Timeline::~Timeline() = default;

void Timeline::loadPath (const Curve& curve, std::uint64_t generation)
{
    handOff.receive (curve, generation, getHeight() > 0, [this] (const Curve& loaded) { showLoadedPath (loaded); });
}

void Timeline::resized()
{
    if (getHeight() > 0)
        handOff.showWaiting ([this] (const Curve& loaded) { showLoadedPath (loaded); });
}

void Timeline::showLoadedPath (const Curve& curve)
{
    // Loaded values come from states and presets: only finite points inside the unit square, in time order, become
    // breakpoints.
    std::vector<juce::Point<float>> loaded;
    loaded.reserve (curve.size());
    for (const auto& point : curve)
        if (std::isfinite (point.x) && std::isfinite (point.y))
            loaded.emplace_back (juce::jlimit (0.0f, 1.0f, point.x), juce::jlimit (0.0f, 1.0f, point.y));
    // Stable, so that points sharing an x, a vertical step, keep their loaded order.
    std::stable_sort (loaded.begin(), loaded.end(), [] (auto a, auto b) { return a.x < b.x; });

    points.clear (true);

    for (auto position : loaded)
    {
        // Positions become whole pixels, and those are what is published back: with an inner width
        // of 200, x = 0.333 lands on pixel 71 and returns as 0.33.
        scalePositionFromNorm (position);
        auto* point = points.add (new PointComponent (*this));
        point->setSize (pointSize, pointSize);
        point->setCentrePosition ((int)position.x, (int)position.y);
    }
    // Moves the first and last points to the side margins before the curve is published, so it
    // spans 0 to 1 whatever x values were loaded.
    sort();
    pathChanged();
}

void Timeline::setStartAndEndPoints (float start, float end)
{
    startPoint = start;
    endPoint = end;

    // While drawing, the trim window is not shown.
    if (!drawMode)
        needsRepaint = true;
}

void Timeline::setPlayheadPosition (float position)
{
    playheadPosition = position;
    needsRepaint = true;
}

void Timeline::setDraw (bool shouldDraw)
{
    drawMode = shouldDraw;
    needsRepaint = true;
}

void Timeline::createPoint (int index, juce::Point<int> centre)
{
    auto* point = new PointComponent (*this);
    point->setSize (pointSize, pointSize);
    point->setCentrePosition (centre);
    points.insert (index, point);
    sort();
    pathChanged();
}

void Timeline::createPoint (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    int index = 0;
    // Stops at the first point not left of the click: with points at 5, 80 and 205, a click at 120
    // inserts at index 2. On a tie the new point goes before the existing one.
    while (index < points.size() && centreOf (*points[index]).x < position.x)
        ++index;
    createPoint (index, position);
}

void Timeline::deletePoint (PointComponent* point)
{
    // An unknown point gives -1 and is turned away by the same test as the first one.
    const auto index = points.indexOf (point);
    if (index <= 0 || index >= points.size() - 1)
        return;

    // The array owns the component, so this destroys it; the indices after it shift and sort
    // renumbers them.
    points.remove (index);
    sort();
    pathChanged();
}

juce::Point<int> Timeline::constrainPosition (int index, juce::Point<int> proposed) const
{
    const auto inner = innerArea();
    auto result = proposed.withY (juce::jlimit (inner.getY(), inner.getBottom(), proposed.y));

    // End points move only vertically. These two exits also guarantee that both neighbours read
    // below exist.
    if (index <= 0)
        return result.withX (inner.getX());
    if (index >= points.size() - 1)
        return result.withX (inner.getRight());

    auto x = juce::jlimit (inner.getX(), inner.getRight(), proposed.x);
    const auto previous = centreOf (*points[index - 1]).x;
    // With neighbours at 50 and 90, a proposed 120 becomes 90 and 30 becomes 50; sharing a column
    // is allowed.
    x = x < previous ? previous : std::min (x, centreOf (*points[index + 1]).x);
    return result.withX (x);
}

void Timeline::scalePositionToNorm (juce::Point<float>& position) const
{
    const auto inner = innerArea().toFloat();
    // Pixel y grows downwards, so it is flipped: 25 pixels below the top of a 100 pixel inner area
    // is 0.75. Callers must rule out an empty area, which would divide by zero.
    position = { (position.x - inner.getX()) / inner.getWidth(),
                 1.0f - (position.y - inner.getY()) / inner.getHeight() };
}

void Timeline::scalePositionFromNorm (juce::Point<float>& position) const
{
    const auto inner = innerArea().toFloat();
    position = { position.x * inner.getWidth() + inner.getX(), (1.0f - position.y) * inner.getHeight() + inner.getY() };
}

void Timeline::mouseDoubleClick (const juce::MouseEvent& e)
{
    createPoint (e);
}

void Timeline::enablementChanged()
{
    for (auto* point : points)
        point->setVisible (isEnabled());
    repaint();
}

void Timeline::visibilityChanged()
{
    enablementChanged();
}

void Timeline::timerCallback()
{
    // Clearing the flag before repainting means a change arriving meanwhile raises it again for
    // the next tick; several changes between ticks share one repaint.
    if (needsRepaint.exchange (false))
        repaint();
}

// Reorders nothing: the array must already be in time order. It pins the ends, adopts new points
// as children and renumbers the IDs.
void Timeline::sort()
{
    for (int j = 0; j < points.size(); ++j)
    {
        auto* point = points[j];
        if (j == 0 || j == points.size() - 1)
            point->setCentrePosition (constrainPosition (j, centreOf (*point)));
        addChildComponent (point);
        point->setVisible (isEnabled());
        point->setComponentID (juce::String (j));
    }
}

void Timeline::pathChanged()
{
    path.clear();
    // A curve without breakpoints (an empty one loaded) draws and publishes nothing; the engine keeps its own.
    if (!points.isEmpty())
    {
        path.startNewSubPath (centreOf (*points[0]).toFloat());
        for (int j = 1; j < points.size(); ++j)
            path.lineTo (centreOf (*points[j]).toFloat());
        updateInternalPath();
    }
    repaint();
}

void Timeline::updateInternalPath()
{
    // Without an inner area the normalised values are not finite: nothing is published.
    if (innerArea().isEmpty())
        return;

    auto curve = std::make_unique<Curve>();
    curve->reserve ((size_t)points.size());
    for (auto* point : points)
    {
        auto position = centreOf (*point).toFloat();
        scalePositionToNorm (position);
        curve->push_back ({ position.x, position.y });
    }
    // Needs the complete list, and must precede the publish, which gives the curve away.
    computeAreas (*curve);

    handOff.publish (std::move (curve));
}

juce::Rectangle<int> Timeline::innerArea() const
{
    // Clamped at zero, so a view narrower than both margins gives an empty area instead of a
    // negative size.
    return { margin, margin, std::max (getWidth() - 2 * margin, 0), std::max (getHeight() - 2 * margin, 0) };
}

juce::Point<int> Timeline::centreOf (const juce::Component& component)
{
    return { component.getX() + component.getWidth() / 2, component.getY() + component.getHeight() / 2 };
}
