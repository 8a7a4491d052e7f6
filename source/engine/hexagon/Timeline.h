#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/hexagon/PathHandOff.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The path page's timeline view: an editable polyline of breakpoints the engine plays as a rate profile, handed to
// the engine in both directions, plus the playback state the engine shows on it. The editor's subclass paints it.
class Timeline : public juce::Component, public juce::ComponentDragger, private juce::Timer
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
    using Curve = std::vector<InternalPathPoint>;
    // Sets each point's distanceFromStart from the points' places.
    static void computeAreas (Curve& curve);

    // One draggable breakpoint; its component ID is its index.
    class PointComponent : public juce::Component
    {
    public:
        explicit PointComponent (Timeline& owner);

        void paint (juce::Graphics& g) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;

    private:
        Timeline& timeline;
    };

    // Keeps a dragged breakpoint inside the margins and between its neighbours' columns.
    class PointConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit PointConstrainer (Timeline& owner);

        void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

    private:
        Timeline& timeline;
    };

    static constexpr int pointSize = 10;
    static constexpr int margin = 5;

    Timeline();
    ~Timeline() override;

    // The view's edits on their way to the engine (audio thread: takeIfNewer).
    PathHandOff<Curve>& getHandOff() noexcept { return handOff; }

    // Message thread: replaces the breakpoints by the engine's curve of this stamp, unless the view already shows
    // something newer (its own later edit), and publishes it back with its areas computed here. A view not laid out
    // yet does so at its first layout.
    void loadPath (const Curve& curve, std::uint64_t generation);

    // Any thread: the trimmed window of the recording, fractions 0 to 1.
    void setStartAndEndPoints (float start, float end);
    // Any thread: the playhead, 0 to 1.
    void setPlayheadPosition (float position);
    // Any thread: whether the drawn path, not the recording, is the path that plays.
    void setDraw (bool shouldDraw);

    // Editing, message thread. An index of -1 appends.
    void createPoint (int index, juce::Point<int> centre);
    void createPoint (const juce::MouseEvent& e);
    // The first and the last breakpoint stay.
    void deletePoint (PointComponent* point);
    // Where the breakpoint at an index may have its centre, given a proposed one.
    juce::Point<int> constrainPosition (int index, juce::Point<int> proposed) const;
    void scalePositionToNorm (juce::Point<float>& position) const;
    void scalePositionFromNorm (juce::Point<float>& position) const;

    int getNumPoints() const { return points.size(); }
    PointComponent* getPoint (int index) const { return points[index]; }

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;
    void enablementChanged() override;
    void visibilityChanged() override;

    // Written by the engine, read for display.
    std::atomic<bool> isPlaying{ false };
    std::atomic<float> startPoint{ 0.0f };
    std::atomic<float> endPoint{ 1.0f };
    std::atomic<float> playheadPosition{ 0.0f };
    std::atomic<bool> drawMode{ false };
    // Raised whenever something shown changed; the view's timer repaints and clears it.
    std::atomic<bool> needsRepaint{ false };

protected:
    // Draws one breakpoint into its own bounds; the editor's view gives it its look.
    virtual void paintPoint (juce::Graphics&, const PointComponent&) {}
    // The polyline through the breakpoints' centres.
    const juce::Path& getCurvePath() const { return path; }

private:
    void timerCallback() override;
    void sort();
    void pathChanged();
    void updateInternalPath();
    juce::Rectangle<int> innerArea() const;
    static juce::Point<int> centreOf (const juce::Component& component);

    PointConstrainer constrainer{ *this };
    juce::OwnedArray<PointComponent> points;
    juce::Path path;

    void showLoadedPath (const Curve& curve);

    PathHandOff<Curve> handOff;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Timeline)
};
