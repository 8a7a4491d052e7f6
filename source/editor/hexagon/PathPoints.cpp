#include "editor/hexagon/PathPoints.h"

PathPoint* PathPoints::createPoint (const juce::Point<float>& position, int index, float t)
{
    const int n = points.size();
    const bool splits = index >= 1 && index < n;
    std::unique_ptr<PathPoint> point;

    if (splits)
    {
        // The split point of the quadratic through the handle, by de Casteljau; both halves keep the old curve.
        auto* next = points[index];
        const auto a = points[index - 1]->anchor.getPointPosition();
        const auto b = next->anchor.getPointPosition();
        const auto c = next->handle.getPointPosition() * 2.0f - a * 0.5f - b * 0.5f;
        const auto s = 1.0f - t;
        const auto q0 = a * s + c * t;
        const auto q1 = c * s + b * t;
        const auto p = q0 * s + q1 * t;

        point = std::make_unique<PathPoint> (p);
        point->handle.storeLastPosition();
        point->handle.placeAt (a * 0.25f + q0 * 0.5f + p * 0.25f);
        next->handle.storeLastPosition();
        next->handle.placeAt (b * 0.25f + q1 * 0.5f + p * 0.25f);
        point->mouseClicked = next->mouseClicked;
    }
    else
    {
        point = std::make_unique<PathPoint> (position);
        if (index == -1 && n > 0)
            point->handle.placeAt ((points.getLast()->anchor.getPointPosition() + position) * 0.5f);
    }

    // Any other index appends.
    const auto at = juce::isPositiveAndBelow (index, n) ? index : n;
    auto* created = point.get();
    points.insert (at, point.release());
    numberFrom (at);
    return created;
}

void PathPoints::numberFrom (int first) const
{
    for (int i = first; i < points.size(); ++i)
    {
        auto* point = points[i];
        point->index = i;
        point->anchor.setComponentID (juce::String (i));
        point->handle.setComponentID (juce::String (i));
    }
}

void PathPoints::deletePoint (PointComponent* anchor)
{
    for (int i = points.size(); --i >= 0;)
        if (&points[i]->anchor == anchor)
        {
            points.remove (i);
            numberFrom (i);
            return;
        }
}

void PathPoints::applyTransform (const juce::AffineTransform& transform)
{
    for (auto* point : points)
        for (auto* component : { &point->anchor, &point->handle })
        {
            component->storeLastPosition();
            component->placeAt (component->getPointPosition().transformedBy (transform));
        }
}

void PathPoints::clear()
{
    // A component being deleted is looked up in its parent's list from the front, so deleting a long path point by
    // point takes time in the square of its length. Taken off the parent from the back first, each leaves at once.
    auto* parent = points.isEmpty() ? nullptr : points.getFirst()->anchor.getParentComponent();
    for (int i = parent != nullptr ? parent->getNumChildComponents() : 0; --i >= 0;)
    {
        const auto* child = parent->getChildComponent (i);
        const auto index = child->getComponentID().getIntValue();
        if (juce::isPositiveAndBelow (index, points.size()) &&
            (child == &points[index]->anchor || child == &points[index]->handle))
            parent->removeChildComponent (i);
    }
    points.clear (true);
}
