/*
 * Passes the pointer to the hexagon engine in normalised coordinates and draws the magnet the
 * engine reports back. Each timer tick hands over position and button, reads the magnet and, if it
 * changed, stores it and asks for a repaint; pointer events add hand-offs between ticks. paint
 * works from the stored magnet, not from a new engine query, so it draws inside the area the tick
 * invalidated. The recorded path is kept as a pixel copy and rebuilt when the recording or its
 * edges change.
 */
#include "MagnetSurface.h"

#include "BinaryData.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/shell/EngineLink.h"

namespace
{
// The result is null when JUCE cannot read the data, which is why paint checks each image before
// drawing it.
std::unique_ptr<juce::Drawable> loadImage (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, (size_t)size);
}

const juce::Colour recordedEdgeFill{ 0xfffef0ec };
} // namespace

MagnetSurface::MagnetSurface (EngineLink& link, std::shared_ptr<HexagonCoordinatesUtility> coordinatesToUse)
    : coordinates (std::move (coordinatesToUse))
    , parameters (link.getConfiguration().solvane, link.getState(), nullptr, {}, nullptr)
    , engine (link.getHexagonEngine())
    , cursorAttract (loadImage (BinaryData::cursorAttract_svg, BinaryData::cursorAttract_svgSize))
    , cursorRepel (loadImage (BinaryData::cursorRepel_svg, BinaryData::cursorRepel_svgSize))
    , cursorMouse (loadImage (BinaryData::cursorMouse_svg, BinaryData::cursorMouse_svgSize))
    , cursorCross (loadImage (BinaryData::cursorCross_svg, BinaryData::cursorCross_svgSize))
    , cursorTick (loadImage (BinaryData::cursorTick_svg, BinaryData::cursorTick_svgSize))
{
    parameters.forceUpdate();
    // Matches the initial mouseEnabled of false: clicks pass through to what lies below until
    // setMouseEnabled turns both on.
    setInterceptsMouseClicks (false, false);
    const auto magnet = engine.getMagnetPosition();
    // Seeding the last state keeps the first tick from taking an unchanged magnet for a move.
    // lastMagnetArea stays empty, so the first real change repaints the whole surface.
    lastMagnetPosition = magnet.position;
    lastMagnetOn = magnet.on;
    startTimerHz (timerHz);
}

MagnetSurface::~MagnetSurface()
{
    // Both timer base classes have a stopTimer, so the call has to name the one it means.
    juce::Timer::stopTimer();
    engine.setMouseState (false);
}

void MagnetSurface::mouseMove (const juce::MouseEvent& event)
{
    setMousePosition (event);
}

void MagnetSurface::mouseDown (const juce::MouseEvent& event)
{
    setMousePosition (event);
}

void MagnetSurface::mouseUp (const juce::MouseEvent& event)
{
    setMousePosition (event);
}

void MagnetSurface::setMousePosition()
{
    if (mouseEnabled)
        sendToEngine (getMouseXYRelative(), true);
}

void MagnetSurface::setMousePosition (const juce::MouseEvent& event)
{
    // The event may have been forwarded from another component, so its position is converted to
    // this surface's coordinates first.
    if (mouseEnabled)
        sendToEngine (event.getEventRelativeTo (this).getPosition(), false);
}

// Ticks send the position before the button, events the button before the position. The held state
// covers a mouse button pressed anywhere, not just on this surface.
void MagnetSurface::sendToEngine (juce::Point<int> position, bool positionFirst)
{
    auto normalised = position.toFloat();
    coordinates->scalePositionToNormOld (normalised);
    const auto held = juce::Component::isMouseButtonDownAnywhere();
    if (positionFirst)
    {
        engine.setMousePosition (normalised);
        engine.setMouseState (held);
    }
    else
    {
        engine.setMouseState (held);
        engine.setMousePosition (normalised);
    }
}

void MagnetSurface::timerCallback()
{
    setMousePosition();

    const auto magnet = engine.getMagnetPosition();
    // != is false against a NaN, so a NaN position also counts as a move.
    const auto moved = !(magnet.position.x == lastMagnetPosition.x) || !(magnet.position.y == lastMagnetPosition.y);
    if (moved || magnet.on != lastMagnetOn)
    {
        // Only where the magnet was drawn and will be: every repaint costs the editor's frame its painting. A shown
        // recorded path changes along the playback, so the whole surface is repainted then.
        const auto area = getMagnetArea (magnet.position);
        // The union erases the magnet at its old place and draws it at the new one in a single
        // repaint.
        if (shouldDisplayPath || !lastMagnetArea.has_value())
            repaint();
        else
            repaint (lastMagnetArea->getUnion (area));
        lastMagnetArea = area;
    }
    // Stored after the repaint request, yet in time: repaint only queues the painting, which runs
    // later on this same thread.
    lastMagnetPosition = magnet.position;
    lastMagnetOn = magnet.on;
}

juce::Rectangle<int> MagnetSurface::getMagnetArea (juce::Point<float> normalised) const
{
    const auto p = toPixels (normalised);
    if (!std::isfinite (p.x) || !std::isfinite (p.y))
        return getLocalBounds();
    // The badge (41 pixels), the cursor image (24) and the outer field ring with its line, and a pixel of smoothing.
    const auto radius = (float)getWidth() * parameters.getParameter (solvane::range) * 0.66f;
    // At width 400 and range 0.5 the radius is 132 and half is 134, a square of 268 pixels. At
    // range 0 the badge decides: 20.5 + 1.5 gives 22. The factor 0.66 has to stay equal to the one
    // in paint, or moving rings leave traces.
    const auto half = std::max (20.5f, radius + 0.5f) + 1.5f;
    return juce::Rectangle<float> (2.0f * half, 2.0f * half).withCentre (p).getSmallestIntegerContainer();
}

void MagnetSurface::setMouseEnabled (bool enabled)
{
    mouseEnabled = enabled;
    setInterceptsMouseClicks (enabled, false);
}

void MagnetSurface::setAttract (bool shouldAttract)
{
    // Chooses which badge paint draws; the engine is not told from here.
    attract = shouldAttract;
    repaint();
}

void MagnetSurface::displayPath (bool shouldDisplay)
{
    shouldDisplayPath = shouldDisplay;
    repaint();
}

void MagnetSurface::setShouldDisplayCursor (bool shouldDisplay)
{
    if (shouldDisplay == shouldDisplayCursor)
        return;
    shouldDisplayCursor = shouldDisplay;
    updateCursor();
    updateMouseCursor();
    repaint();
}

void MagnetSurface::setPlaying (bool isPlaying)
{
    playing = isPlaying;
    updateCursor();
    repaint();
}

void MagnetSurface::setBypassed (bool isBypassed)
{
    bypassed = isBypassed;
    updateCursor();
    repaint();
}

void MagnetSurface::setCursorImage (int newImage)
{
    // Out-of-range values are pinned to the nearest image: 7 becomes crossCursor, -1 becomes
    // mouseCursor.
    cursorImage = juce::jlimit ((int)mouseCursor, (int)crossCursor, newImage);
    repaint();
}

void MagnetSurface::updateCursor()
{
    // The system pointer is hidden only while the drawn image stands in for it. During playback
    // the image follows the engine's magnet, and in bypass none is drawn, so the pointer has to
    // stay visible.
    setMouseCursor (!shouldDisplayCursor || playing || bypassed ? juce::MouseCursor::NormalCursor
                                                                : juce::MouseCursor::NoCursor);
}

juce::Point<float> MagnetSurface::toPixels (juce::Point<float> normalised) const
{
    coordinates->scalePositionFromNormOld (normalised);
    return normalised;
}

MagnetSurface::FieldRings MagnetSurface::getFieldRings (float range, float strength)
{
    // In single precision on purpose: 10 x 0.8f is exactly 8, so the default strength gives 8 rings.
    strength = juce::jlimit (0.0f, 1.0f, strength);
    range = juce::jlimit (0.0f, 1.0f, range);
    FieldRings rings;
    rings.count = juce::jlimit (1, FieldRings::maxCount, (int)std::ceil (std::max (10.0f * strength, 1.0f)));
    // Range 0.5 gives (1.5 + 1) * 2 = 5 pixels between diameters; the step runs from 2 at range 0
    // to 8 at range 1.
    rings.diameterStep = (range * 3.0f + 1.0f) * 2.0f;
    auto alpha = strength * 0.75f + 0.25f;
    for (int i = 0; i < rings.count; ++i)
    {
        rings.alphas[(size_t)i] = alpha;
        // The cap makes the outermost ring stand out. Strength 0.8 gives 0.85, then 0.45, 0.40 and
        // so on down to 0.15 for the eighth ring; strength 0 gives one ring at 0.25.
        alpha = std::min (0.45f, alpha - 0.05f);
    }
    return rings;
}

void MagnetSurface::drawFuzzyCircle (juce::Graphics& g, juce::Point<float> centre, float radius) const
{
    const auto rings =
        getFieldRings (parameters.getParameter (solvane::range), parameters.getParameter (solvane::strength));
    auto diameter = 2.0f * radius;
    for (int i = 0; i < rings.count; ++i)
    {
        g.setColour (colors::mainControl.withAlpha (rings.alphas[(size_t)i]));
        g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre), 1.0f);
        // Many rings on a small radius would shrink below nothing, so the diameter stops at 0.
        diameter = std::max (0.0f, diameter - rings.diameterStep);
    }
}

void MagnetSurface::paint (juce::Graphics& g)
{
    const auto width = (float)getWidth();
    const auto range = parameters.getParameter (solvane::range);
    // Where the last tick saw the magnet, the place its repaint covers: the engine's magnet may have moved on since.
    const auto p = toPixels (lastMagnetPosition);

    // Drawn before the early returns below, so the path shows even when the surface is bypassed or
    // the mouse is disabled, and it lies under the magnet.
    if (shouldDisplayPath)
        drawRecordedPath (g);

    if ((!mouseEnabled && !playing) || bypassed)
        return;
    // A magnet the engine reports at no finite place is not drawn.
    if (!std::isfinite (p.x) || !std::isfinite (p.y))
        return;

    const auto showsCursor = shouldDisplayCursor || playing;
    if (showsCursor)
    {
        auto* image = cursorImage == tickCursor    ? cursorTick.get()
                      : cursorImage == crossCursor ? cursorCross.get()
                                                   : cursorMouse.get();
        if (image != nullptr)
            image->drawWithin (g, { p.x - 12.0f, p.y - 12.0f, 24.0f, 24.0f }, juce::RectanglePlacement::fillDestination,
                               1.0f);
    }

    // The cursor image shows with the magnet off too; rings and badge are added on top of it only
    // while the magnet is on.
    if (lastMagnetOn && showsCursor)
    {
        drawFuzzyCircle (g, p, width * (range * 0.66f));
        if (auto* badge = attract ? cursorAttract.get() : cursorRepel.get())
            badge->drawWithin (g, { p.x - 20.5f, p.y - 20.5f, 41.0f, 41.0f }, juce::RectanglePlacement::fillDestination,
                               1.0f);
    }
}

void MagnetSurface::drawRecordedPath (juce::Graphics& g)
{
    const auto recording = engine.isRecording();
    auto fresh = false;
    // The changed flag is read (and so cleared) whenever a copy exists, even while recording.
    const auto changed = recordingFetched && engine.recordingChanged();
    if (!recordingFetched || recording || changed)
    {
        recordingCopy = engine.getRecording();
        // Points are converted once per fetch, so a rebuild caused by moved edges can reuse them.
        for (auto& point : recordingCopy.points)
            point.position = toPixels (point.position);
        recordingFetched = true;
        fresh = true;
    }

    const auto edges = engine.getRecordingEdgePointsInfo();
    const auto edgeStart = toPixels (edges.startPoint);
    const auto edgeEnd = toPixels (edges.endPoint);

    // Edges are compared in pixels as well as by index, since an edge can move while its index
    // stays the same.
    if (fresh || edges.startIndex != startIndex || edges.endIndex != endIndex || edgeStart != startPoint ||
        edgeEnd != endPoint)
    {
        startPoint = edgeStart;
        endPoint = edgeEnd;
        startIndex = edges.startIndex;
        endIndex = edges.endIndex;
        recordedPath.clear();

        const auto& points = recordingCopy.points;
        const auto n = points.size();
        if (n == 0)
        {
            startPoint = endPoint = offscreenPoint;
            return;
        }
        // A negative index turns into a huge size_t and fails these tests too, so -1 selects the
        // whole recording. n - 1 cannot wrap, because n == 0 has returned above. With a single
        // point the end goes offscreen.
        if (recording || (size_t)startIndex >= n - 1 || (size_t)endIndex >= n)
        {
            startIndex = 0;
            endIndex = (int)n - 1;
            startPoint = points.front().position;
            endPoint = n >= 2 ? points.back().position : offscreenPoint;
        }

        const auto bounds = getLocalBounds().toFloat();
        juce::Path path;
        auto started = false;
        const auto add = [&] (juce::Point<float> point)
        {
            // Written as a negated test so that NaN coordinates are dropped as well. Where points
            // are skipped, a straight line joins their neighbours; offscreenPoint is dropped here
            // too.
            if (!(point.x >= bounds.getX() && point.y >= bounds.getY() && point.x < bounds.getRight() &&
                  point.y < bounds.getBottom()))
                return;
            if (started)
                path.lineTo (point);
            else
                path.startNewSubPath (point);
            started = true;
        };
        add (startPoint);
        // The start edge stands in for the recorded point at startIndex: with indices 2 and 5 the
        // path runs from startPoint through points 3, 4 and 5 to endPoint.
        for (auto i = (size_t)startIndex + 1; i <= (size_t)endIndex; ++i)
            add (points[i].position);
        add (endPoint);
        recordedPath = path.createPathWithRoundedCorners (5.0f);
    }

    // A path with no line in it (one point, or none inside the surface) draws nothing.
    if (recordedPath.isEmpty())
        return;

    // The 4-pixel translucent stroke shows as a soft 1-pixel rim on each side of the 2-pixel black
    // line.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.strokePath (recordedPath, juce::PathStrokeType (4.0f));
    g.setColour (juce::Colours::black);
    g.strokePath (recordedPath, juce::PathStrokeType (2.0f));

    // An edge at offscreenPoint puts its marker far outside the surface, where clipping hides it.
    for (auto edge : { startPoint, endPoint })
    {
        g.setColour (recordedEdgeFill);
        g.fillRoundedRectangle (juce::Rectangle<float> (12.0f, 12.0f).withCentre (edge), 2.0f);
        g.setColour (colors::sidebarOrange);
        // Stroked 2 pixels wide on an 11-pixel square, the outline reaches 6.5 pixels from the
        // centre and covers the rim of the 12-pixel fill.
        g.drawRoundedRectangle (juce::Rectangle<float> (11.0f, 11.0f).withCentre (edge), 2.0f, 2.0f);
    }
}
