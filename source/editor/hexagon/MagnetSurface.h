#pragma once

#include "afw_parameters/ProcessorParametersLite.h"
#include "editor/hexagon/HexagonCoordinatesUtility.h"
#include "engine/Config.h"
#include "engine/hexagon/SolvaneProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

class EngineLink;

// The transparent layer over the whole hexagon view where the pointer becomes the engine's cursor: it hands the
// pointer and button to the hexagon engine a hundred times a second and on every move, press and release, and draws
// the magnet (cursor image, field rings, attract or repel badge) where the engine reports it, and the recorded path.
class MagnetSurface : public juce::Component, public juce::Timer, public juce::HighResolutionTimer
{
public:
    // The rings of the magnet's field: how many, how much smaller each is than the one before (in pixels of
    // diameter) and the alpha of each, outermost first.
    struct FieldRings
    {
        static constexpr int maxCount = 10;
        int count = 0;
        float diameterStep = 0.0f;
        std::array<float, maxCount> alphas{};
    };

    enum CursorImage
    {
        mouseCursor = 0,
        tickCursor,
        crossCursor
    };

    MagnetSurface (EngineLink& link, std::shared_ptr<HexagonCoordinatesUtility> coordinates);
    // Tells the engine the button is up, so a press held while the editor closes does not stay held.
    ~MagnetSurface() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& event) override;
    // During a drag the timer carries the hand-off.
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Hand-off from the pointer's current position, then the magnet read back (repaint when it moved or switched).
    void timerCallback() override;
    // Never started: the 100 Hz message-thread timer does the work.
    void hiResTimerCallback() override { setMousePosition(); }

    // The hand-off from the pointer's current position, or from an event's.
    void setMousePosition();
    void setMousePosition (const juce::MouseEvent& event);

    void setAttract (bool shouldAttract);
    void displayPath (bool shouldDisplay);
    void setShouldDisplayCursor (bool shouldDisplay);
    // The surface takes clicks exactly while it hands the pointer to the engine.
    void setMouseEnabled (bool enabled);
    void setPlaying (bool isPlaying);
    void setBypassed (bool isBypassed);
    void setCursorImage (int image);
    // The standard pointer unless the surface draws its own cursor image at the magnet.
    void updateCursor();

    bool isMouseEnabled() const { return mouseEnabled; }
    bool getShouldDisplayCursor() const { return shouldDisplayCursor; }
    bool isPlaying() const { return playing; }

    static FieldRings getFieldRings (float range, float strength);
    // The part of the surface the magnet covers at a position (normalised, as the engine reports it); the whole
    // surface where the position is not finite.
    juce::Rectangle<int> getMagnetArea (juce::Point<float> normalised) const;
    // The recorded section's edges as last drawn, in surface pixels; offscreenPoint when none.
    juce::Point<float> getStartPoint() const { return startPoint; }
    juce::Point<float> getEndPoint() const { return endPoint; }

    static constexpr juce::Point<float> offscreenPoint{ -1000.0f, -1000.0f };
    static constexpr int timerHz = 100;

private:
    void drawFuzzyCircle (juce::Graphics& g, juce::Point<float> centre, float radius) const;
    void drawRecordedPath (juce::Graphics& g);
    void sendToEngine (juce::Point<int> position, bool positionFirst);
    juce::Point<float> toPixels (juce::Point<float> normalised) const;

    std::shared_ptr<HexagonCoordinatesUtility> coordinates;
    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Solvane> parameters;
    SolvaneProcessor& engine;

    bool mouseEnabled = false;
    bool shouldDisplayCursor = false;
    bool recordingFetched = false;
    bool playing = false;
    juce::Path recordedPath;
    SolvaneProcessor::Recording recordingCopy;
    juce::Point<float> startPoint = offscreenPoint, endPoint = offscreenPoint;
    int startIndex = -1, endIndex = -1;
    juce::Point<float> lastMagnetPosition;
    int cursorImage = mouseCursor;
    bool lastMagnetOn = false;
    // Where the magnet was last asked to be drawn; none before the first move.
    std::optional<juce::Rectangle<int>> lastMagnetArea;
    bool attract = false;
    bool shouldDisplayPath = false;
    bool bypassed = false;

    std::unique_ptr<juce::Drawable> cursorAttract, cursorRepel, cursorMouse, cursorCross, cursorTick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagnetSurface)
};
