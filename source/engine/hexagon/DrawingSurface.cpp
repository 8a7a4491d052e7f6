#include "engine/hexagon/DrawingSurface.h"

DrawingSurface::DrawingSurface() = default;

DrawingSurface::~DrawingSurface() = default;

std::unique_ptr<DrawingSurface::InternalPath> DrawingSurface::getPath()
{
    const juce::ScopedTryLock lock (internalPathLock);
    if (!lock.isLocked())
        return {};

    if (internalPathChanged.exchange (false) && internalPath != nullptr)
        return std::move (internalPath);

    return {};
}

bool DrawingSurface::loadPath (const InternalPath& pathToLoad)
{
    if (getHeight() == 0)
        return false;

    const juce::ScopedTryLock lock (internalPathLock);
    if (!lock.isLocked())
        return false;

    internalPath = std::make_unique<InternalPath> (pathToLoad);
    internalPathChanged = true;
    return true;
}

void DrawingSurface::InternalPath::rebuild()
{
    path.clear();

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
            path.quadraticTo (handle * 2.0f - (previous + anchor) * 0.5f, anchor);
        }

        point.distanceFromStart = path.getLength (juce::AffineTransform(), 0.001f);
    }

    length = points.empty() ? 0.0f : points.back().distanceFromStart;
    lookup.resize ((size_t)lookupSize);

    for (int i = 0; i < lookupSize; ++i)
        lookup[(size_t)i] =
            path.getPointAlongPath (length * (float)i / (float)(lookupSize - 1), juce::AffineTransform(), 0.001f);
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
