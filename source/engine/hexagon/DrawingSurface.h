#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/hexagon/PathHandOff.h"

#include <cstdint>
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

    // The surface's edits on their way to the engine (audio thread: takeIfNewer).
    PathHandOff<InternalPath>& getHandOff() noexcept { return handOff; }

    // Message thread: shows the engine's record of this stamp, unless the surface already shows something newer (its
    // own later edit). A surface not laid out yet shows it at its first layout.
    void loadPath (const InternalPath& pathToLoad, std::uint64_t generation);

    void resized() override;

protected:
    // Message thread: hands a freshly built record to the engine (its lookup table must already be built).
    void publishPath (std::unique_ptr<InternalPath> record);

    // Message thread, with the surface laid out: shows a loaded path. It is not published back: the engine holds it.
    virtual void showLoadedPath (const InternalPath&) {}

private:
    PathHandOff<InternalPath> handOff;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingSurface)
};
