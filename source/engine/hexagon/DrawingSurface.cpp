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
