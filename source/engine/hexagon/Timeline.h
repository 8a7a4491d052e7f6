#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

// The path page's timeline view as the engine sees it: the hand-off of the timeline curve in both directions and
// the playback state the engine shows on it. The view's drawing and editing build on this.
class Timeline : public juce::Component
{
public:
    // One breakpoint of the timeline curve, inside the view's margins: x is normalised time, y the relative speed
    // (1 at the top), distanceFromStart the area under the curve from the first point.
    struct InternalPathPoint
    {
        float x = 0.0f;
        float y = 0.0f;
        float distanceFromStart = 0.0f;
    };

    Timeline();
    ~Timeline() override;

    // Audio thread, never blocks: the latest curve published since the last take, or null (also while the view's
    // lock is busy).
    std::unique_ptr<std::vector<InternalPathPoint>> getPath();

    // Message thread: takes a curve from the engine and publishes it back as the view's own. False while the view
    // has no height or its lock is busy; the caller tries again later.
    bool loadPath (const std::vector<InternalPathPoint>& curve);

    // Any thread: the trimmed window of the recording, fractions 0 to 1.
    void setStartAndEndPoints (float start, float end);
    // Any thread: the playhead, 0 to 1.
    void setPlayheadPosition (float position);
    // Any thread: whether the drawn path, not the recording, is the path that plays.
    void setDraw (bool shouldDraw);

    // Written by the engine, read for display.
    std::atomic<bool> isPlaying{ false };
    std::atomic<float> startPoint{ 0.0f };
    std::atomic<float> endPoint{ 1.0f };
    std::atomic<float> playheadPosition{ 0.0f };
    std::atomic<bool> drawMode{ false };
    // Raised whenever something shown changed; the view's timer repaints and clears it.
    std::atomic<bool> needsRepaint{ false };

private:
    std::unique_ptr<std::vector<InternalPathPoint>> internalPath;
    std::atomic<bool> internalPathChanged{ false };
    juce::CriticalSection internalPathLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Timeline)
};
