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
    // hexagon coordinates and its anchors. Each anchor's handle (controlx, controly) is the point the curve passes
    // halfway along the segment that ends there; its flag tells whether the magnet counts as clicked on that segment.
    struct InternalPath
    {
        // Points sampled along the path at equal distances: the player reads positions here, since walking a
        // juce::Path allocates.
        static constexpr int lookupSize = 2048;
        // The editor adds anchors one click at a time, and each one is two components on screen: ten thousand is
        // far beyond any drawing. A loaded path with more is damaged data and is refused.
        static constexpr int maxPoints = 10000;
        // Flatness used to measure the curve, in normalised hexagon units.
        static constexpr float measuringTolerance = 0.001f;

        // Message thread, after the anchors changed: rebuilds the path from the anchors and handles (the curve's
        // control point is 2 x handle - (previous anchor + anchor) / 2), each anchor's distance along it, and the
        // lookup table, in time proportional to the number of anchors. The editor calls this before it publishes a
        // path.
        void rebuild();

        // Any thread, allocation-free: the point at a fraction 0 to 1 of the path's length (the start when empty).
        juce::Point<float> getPointAtFraction (float fraction) const;
        // Any thread, allocation-free: the flag of the first anchor at or beyond distance along the path.
        bool isClickedAtDistance (float distance) const;

        float length = 0.0f;
        std::vector<juce::Point<float>> lookup;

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

protected:
    // Message thread: hands a freshly built record to the engine (its lookup table must already be built).
    void publishPath (std::unique_ptr<InternalPath> record);

    // Message thread, inside loadPath with the surface's lock held: shows a loaded path. The loaded record itself,
    // not one rebuilt from what is shown, goes back to the engine, so a loaded path stays exactly as it was saved.
    virtual void showLoadedPath (const InternalPath&) {}

private:
    std::unique_ptr<InternalPath> internalPath;
    std::atomic<bool> internalPathChanged{ false };
    juce::CriticalSection internalPathLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingSurface)
};
