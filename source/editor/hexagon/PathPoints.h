#pragma once

#include "editor/hexagon/PathPoint.h"

// The points of a drawn path in path order, owned. After every change each point's index and its components' IDs
// equal its place in the list; a change renumbers only the points after it, so a path built by appending costs time
// in proportion to its points.
class PathPoints
{
public:
    // index -1 appends a straight segment, 0 inserts at the front, anything between splits the segment ending at
    // point `index` at curve parameter t (position is then ignored: the new point lies on the curve).
    PathPoint* createPoint (const juce::Point<float>& position, int index, float t);

    // Removes the point whose anchor is `anchor`; a handle matches nothing.
    void deletePoint (PointComponent* anchor);
    void applyTransform (const juce::AffineTransform& transform);
    void clear();

    int size() const { return points.size(); }
    PathPoint* operator[] (int i) const { return points[i]; }
    PathPoint* const* begin() const { return points.begin(); }
    PathPoint* const* end() const { return points.end(); }

private:
    void numberFrom (int first) const;

    juce::OwnedArray<PathPoint> points;
};
