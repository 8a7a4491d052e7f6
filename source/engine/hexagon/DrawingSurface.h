#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

// The hexagon editor's drawing surface as the engine sees it: the hand-off of the drawn path in both directions.
// The editor's tools that shape the path build on this.
class DrawingSurface : public juce::Component
{
public:
    // The drawn-path record that crosses between editor and engine: a path of quadratic segments in normalised
    // hexagon coordinates and its anchors. Each anchor's handle is the point the curve passes halfway along the
    // segment that ends there; its flag tells whether the magnet counts as clicked on that segment.
    struct InternalPath
    {
        struct Point
        {
            float pointx = 0.0f;
            float pointy = 0.0f;
            float controlx = 0.0f;
            float controly = 0.0f;
            float distanceFromStart = 0.0f;
            bool mouseClicked = false;
        };

        juce::Path path;
        std::vector<Point> points;
    };

    DrawingSurface();
    ~DrawingSurface() override;

    // Audio thread, never blocks: the latest record published since the last take, or null (also while the
    // surface's lock is busy).
    std::unique_ptr<InternalPath> getPath();

    // Message thread: takes a path from the engine and publishes it back as the surface's own. False while the
    // surface has no height or its lock is busy; the caller tries again later.
    bool loadPath (const InternalPath& pathToLoad);

private:
    std::unique_ptr<InternalPath> internalPath;
    std::atomic<bool> internalPathChanged{ false };
    juce::CriticalSection internalPathLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingSurface)
};
