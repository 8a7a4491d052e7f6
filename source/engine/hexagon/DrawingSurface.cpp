#include "engine/hexagon/DrawingSurface.h"

DrawingSurface::DrawingSurface() = default;

DrawingSurface::~DrawingSurface() = default;

void DrawingSurface::loadPath (const InternalPath& pathToLoad, std::uint64_t generation)
{
    handOff.receive (pathToLoad, generation, getHeight() > 0, [this] (const InternalPath& path) { showLoadedPath (path); });
}

void DrawingSurface::resized()
{
    if (getHeight() > 0)
        handOff.showWaiting ([this] (const InternalPath& path) { showLoadedPath (path); });
}

void DrawingSurface::publishPath (std::unique_ptr<InternalPath> record)
{
    handOff.publish (std::move (record));
}

void DrawingSurface::InternalPath::rebuild()
{
    path.clear();
    lookup.resize ((size_t)lookupSize);

    // Each segment is measured on its own, so the work grows in step with the anchors (measuring the whole path at
    // every anchor took minutes for a long one). Flattening a segment depends on its own points only, so the sum is
    // the length of the whole path.
    juce::Path segment;
    double walked = 0.0;

    for (size_t k = 0; k < points.size(); ++k)
    {
        auto& point = points[k];
        const juce::Point<float> anchor (point.pointx, point.pointy);

        if (k == 0)
        {
            path.startNewSubPath (anchor);
        }
        else
        {
            const juce::Point<float> previous (points[k - 1].pointx, points[k - 1].pointy);
            const juce::Point<float> handle (point.controlx, point.controly);
            const auto control = handle * 2.0f - (previous + anchor) * 0.5f;
            path.quadraticTo (control, anchor);

            segment.clear();
            segment.startNewSubPath (previous);
            segment.quadraticTo (control, anchor);
            walked += segment.getLength (juce::AffineTransform(), measuringTolerance);
        }

        point.distanceFromStart = (float)walked;
    }

    length = points.empty() ? 0.0f : points.back().distanceFromStart;

    // One walk along the flattened path fills the whole table, in place of a walk from the start for every entry.
    auto end = points.empty() ? juce::Point<float>() : juce::Point<float> (points[0].pointx, points[0].pointy);
    const auto target = [this] (int i) { return (double)length * (double)i / (double)(lookupSize - 1); };
    juce::PathFlatteningIterator flattened (path, juce::AffineTransform(), measuringTolerance);
    double start = 0.0;
    int i = 0;

    while (i < lookupSize && flattened.next())
    {
        const juce::Line<float> line (flattened.x1, flattened.y1, flattened.x2, flattened.y2);
        const auto lineLength = (double)line.getLength();

        for (; i < lookupSize && target (i) - start <= lineLength; ++i)
            lookup[(size_t)i] = line.getPointAlongLine ((float)(target (i) - start));

        start += lineLength;
        end = line.getEnd();
    }

    for (; i < lookupSize; ++i)
        lookup[(size_t)i] = end;
}

juce::Point<float> DrawingSurface::InternalPath::getPointAtFraction (float fraction) const
{
    if (lookup.empty())
        return points.empty() ? juce::Point<float>() : juce::Point<float> (points[0].pointx, points[0].pointy);

    const auto scaled = juce::jlimit (0.0f, 1.0f, fraction) * (float)(lookup.size() - 1);
    const auto i = juce::jmin ((size_t)scaled, lookup.size() - 2);
    const auto f = scaled - (float)i;
    return lookup[i] * (1.0f - f) + lookup[i + 1] * f;
}

bool DrawingSurface::InternalPath::isClickedAtDistance (float distance) const
{
    const auto found = std::lower_bound (points.begin(), points.end(), distance,
                                         [] (const Point& p, float d) { return p.distanceFromStart < d; });
    return found != points.end() && found->mouseClicked;
}
