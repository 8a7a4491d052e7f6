#include "engine/hexagon/Timeline.h"

Timeline::Timeline() = default;

Timeline::~Timeline() = default;

std::unique_ptr<std::vector<Timeline::InternalPathPoint>> Timeline::getPath()
{
    const juce::ScopedTryLock lock (internalPathLock);
    if (!lock.isLocked())
        return {};

    if (internalPathChanged.exchange (false) && internalPath != nullptr)
        return std::move (internalPath);

    return {};
}

bool Timeline::loadPath (const std::vector<InternalPathPoint>& curve)
{
    if (getHeight() == 0)
        return false;

    const juce::ScopedTryLock lock (internalPathLock);
    if (!lock.isLocked())
        return false;

    internalPath = std::make_unique<std::vector<InternalPathPoint>> (curve);
    internalPathChanged = true;
    return true;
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
