/*
 * Turns a list of anchors and handles into a curve of quadratic segments, draws it and publishes
 * it as records. Mouse, point and timer events go to the current tool, while the editing methods
 * change the points and then call pathChanged. That call rebuilds the drawn paths, each point's
 * lengthToHere and the resize rectangle, so hit tests and painting are valid only after it has
 * run. Edits pass true to publish a record; changes of look alone pass false.
 */
#include "editor/hexagon/PathDrawingSurface.h"

#include "BinaryData.h"
#include "editor/lookandfeel/Colors.h"

namespace
{
// Shared by the stored lengths, getDistanceNear and the lookup of points by distance, so that a
// distance measured in one can be used in another.
constexpr float measuringTolerance = 0.001f;
// Both IDs are non-zero because JUCE reports 0 for a menu closed without a choice, which
// applySegmentMenuResult then ignores.
constexpr int mouseOnItem = 1, mouseOffItem = 2;

juce::MouseCursor imageCursor (const char* data, int size)
{
    return juce::MouseCursor (juce::ImageCache::getFromMemory (data, size), 5, 5);
}

juce::Point<float> rotated (juce::Point<float> v, float angle)
{
    return { v.x * std::cos (angle) - v.y * std::sin (angle), v.x * std::sin (angle) + v.y * std::cos (angle) };
}
} // namespace

PathDrawingSurface::PathDrawingSurface (std::shared_ptr<HexagonCoordinatesUtility> coordinateUtility)
    : coordinates (std::move (coordinateUtility))
    , penCursor (imageCursor (BinaryData::penTool_png, BinaryData::penTool_pngSize))
    , addPenCursor (imageCursor (BinaryData::addPenTool_png, BinaryData::addPenTool_pngSize))
{
    resizeRectangle.setAlwaysOnTop (true);
    addChildComponent (resizeRectangle);
}

PathDrawingSurface::~PathDrawingSurface()
{
    // The timer stops first so that no tick reaches a tool during teardown. The children are only
    // detached, not deleted, as members own them.
    stopTimer();
    dismissSegmentMenu();
    removeAllChildren();
}

void PathDrawingSurface::dismissSegmentMenu()
{
    // JUCE deletes a dismissed menu window itself, once its result has been delivered.
    for (auto* child : getChildren())
        if (child->isCurrentlyModal (false))
        {
            child->setVisible (false);
            // Result 0 matches neither menu item, so closing this way changes no segment.
            child->exitModalState (0);
        }
}

Tool& PathDrawingSurface::toolFor (ToolEnum tool)
{
    switch (tool)
    {
        case SelectToolId:
            return toolSelect;
        case AddToolId:
            return toolAdd;
        case RemoveToolId:
            return toolRemove;
        case ResizeToolId:
            return toolResize;
        case NoneToolId:
            break;
    }
    return toolNone;
}

// Works in path order, because a segment needs the anchor before it and the length walked so far.
// It ends in selectTool, which calls back here only when the tool really changes, so the two don't
// recurse without end.
void PathDrawingSurface::pathChanged (bool toEngine)
{
    path.clear();
    mouseOnPath.clear();
    highlightPath.clear();
    mouseOffSegments.clear();

    // Grown by hand: juce's union drops rectangles of no size, and a single point or a straight line is one.
    juce::Point<float> low, high;
    juce::Point<float> previous;
    float walked = 0.0f;

    for (auto* point : points)
    {
        const auto j = point->index;
        const auto anchor = point->anchor.getPointPosition();
        const auto handle = point->handle.getPointPosition();

        if (point->anchor.getParentComponent() != this)
            addChildComponent (point->anchor);
        // The first point ends no segment, so its handle isn't added here.
        if (j > 0 && point->handle.getParentComponent() != this)
            addChildComponent (point->handle);

        if (j == 0)
        {
            path.startNewSubPath (anchor);
            low = high = anchor;
        }
        else
        {
            // Finds the control point that makes the curve pass through the handle at parameter
            // 0.5. From (0, 0) to (10, 0) with the handle at (5, 5) the control is (5, 10): a
            // quarter of each anchor plus half the control gives (5, 5) again.
            // PathPoints::createPoint uses the same formula, so both must change together.
            const auto control = handle * 2.0f - previous * 0.5f - anchor * 0.5f;
            path.quadraticTo (control, anchor);

            juce::Path segment;
            segment.startNewSubPath (previous);
            segment.quadraticTo (control, anchor);
            walked += segment.getLength (juce::AffineTransform(), measuringTolerance);

            if (point->highlighted)
                highlightPath.addPath (segment);
            else if (point->mouseClicked)
                mouseOnPath.addPath (segment);
            else
                mouseOffSegments.push_back (segment);

            for (const auto corner : { handle, anchor })
            {
                low = { juce::jmin (low.x, corner.x), juce::jmin (low.y, corner.y) };
                high = { juce::jmax (high.x, corner.x), juce::jmax (high.y, corner.y) };
            }
        }

        // A running total, so it never falls from one point to the next, which getSegmentAt relies
        // on. Segments of 10 and 15 give 0, 10 and 25.
        point->lengthToHere = walked;
        previous = anchor;
    }

    const float dashes[] = { 3.0f, 6.0f };
    for (auto& segment : mouseOffSegments)
    {
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, segment, dashes, 2);
        segment = dashed;
    }

    resizeRectangle.setBounds (juce::roundToInt (low.x), juce::roundToInt (low.y), juce::roundToInt (high.x - low.x),
                               juce::roundToInt (high.y - low.y));
    repaint();

    if (toEngine)
        updateInternalPath();

    selectTool (currentToolId);
}

void PathDrawingSurface::updateInternalPath()
{
    auto record = std::make_unique<InternalPath>();
    record->points.reserve ((size_t)points.size());

    for (auto* point : points)
    {
        auto anchor = point->anchor.getPointPosition();
        auto handle = point->handle.getPointPosition();
        coordinates->scalePositionToNormOld (anchor);
        coordinates->scalePositionToNormOld (handle);

        InternalPath::Point entry;
        entry.pointx = anchor.x;
        entry.pointy = anchor.y;
        entry.controlx = handle.x;
        entry.controly = handle.y;
        entry.mouseClicked = point->mouseClicked;
        record->points.push_back (entry);
    }

    // The curve, the distances and the player's table are built here, never on the audio thread.
    record->rebuild();
    publishPath (std::move (record));
}

void PathDrawingSurface::selectTool (ToolEnum tool)
{
    for (auto* point : points)
    {
        point->anchor.setVisible (tool != NoneToolId && tool != ResizeToolId);
        point->anchor.setCanBeDragged (tool == SelectToolId);
        point->handle.setCanBeDragged (tool == SelectToolId);
        point->anchor.setMouseCursor (tool == RemoveToolId ? penCursor : juce::MouseCursor::NormalCursor);
    }

    // Ends the mutual call with pathChanged, which comes back here with the tool already current.
    // The loop above must still run then, to set up points created since.
    if (tool == currentToolId)
        return;

    currentTool = &toolFor (tool);
    if (tool != AddToolId)
        previewVisible = false;
    resizeRectangle.setVisible (tool == ResizeToolId);
    setMouseCursor (currentTool->getMouseCursor());

    // Set before the rebuild, which re-applies the current tool.
    currentToolId = tool;
    pathChanged (false);
}

void PathDrawingSurface::appendPoint (juce::Point<float> position)
{
    points.createPoint (position, -1, 0.0f);
    pathChanged (true);
}

// Needs a segment from 1 to the last index, as it reads the point before it too. With lengths 10
// and 25 at the segment's ends, distance 13 gives 3 / 15 = 0.2.
float PathDrawingSurface::fractionAlong (int segment, float distance) const
{
    const auto start = points[segment - 1]->lengthToHere;
    const auto length = points[segment]->lengthToHere - start;
    return length > 0.0f ? juce::jlimit (0.0f, 1.0f, (distance - start) / length) : 0.5f;
}

void PathDrawingSurface::createPointAlongPath (float distance)
{
    const auto segment = getSegmentAt (distance);
    // Distance 0 falls on the first point and an empty path gives -1; neither names a segment to
    // split.
    if (segment <= 0)
        return;

    // With a segment in this range createPoint splits the old curve and ignores the position. The
    // fraction of the length serves there as the curve parameter.
    points.createPoint (path.getPointAlongPath (distance, juce::AffineTransform(), measuringTolerance), segment,
                        fractionAlong (segment, distance));
    pathChanged (true);
}

// Uses five anchors a quarter turn apart, the fifth on top of the first to close the circle.
// Centre (0, 0) and edge (10, 0) give (10, 0), (0, 10), (-10, 0), (0, -10) and (10, 0). Called
// again, it moves the first five points instead of adding more.
void PathDrawingSurface::createCircleCentred (const juce::Point<float>& centre, const juce::Point<float>& edge)
{
    const auto radius = edge - centre;
    const auto quarter = juce::MathConstants<float>::halfPi;
    const auto eighth = quarter * 0.5f;

    for (int k = 0; k <= 4; ++k)
    {
        const auto anchor = centre + rotated (radius, (float)k * quarter);
        if (points.size() == k)
        {
            points.createPoint (anchor, -1, 0.0f);
            pathChanged (true);
        }
        else
        {
            points[k]->anchor.storeLastPosition();
            points[k]->anchor.placeAt (anchor);
        }
    }

    for (int k = 0; k <= 4; ++k)
    {
        auto& handle = points[k]->handle;
        handle.storeLastPosition();
        // Half a quarter turn back from the anchor is the middle of its arc, so each segment meets
        // the circle there too. With radius 10 the handle of point 1 is at about (7.07, 7.07).
        handle.placeAt (centre + rotated (radius, k == 0 ? -eighth : (float)k * quarter - eighth));
    }

    pathChanged (true);
}

juce::PopupMenu PathDrawingSurface::createSegmentMenu (int segment)
{
    const bool clicked = juce::isPositiveAndBelow (segment, points.size()) && points[segment]->mouseClicked;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addItem (mouseOnItem, "Mouse On", true, clicked);
    menu.addItem (mouseOffItem, "Mouse Off", true, !clicked);
    return menu;
}

void PathDrawingSurface::applySegmentMenuResult (int segment, int result)
{
    if (!juce::isPositiveAndBelow (segment, points.size()))
        return;

    if (result == mouseOnItem || result == mouseOffItem)
        setMouseClicked (segment, result == mouseOnItem);
}

void PathDrawingSurface::openSegmentMouseStateMenu (float distance)
{
    const auto segment = getSegmentAt (distance);
    // The menu answers after this call has returned, when the surface may be gone, hence the safe
    // pointer. Making the surface its parent lets dismissSegmentMenu find it among the children.
    juce::Component::SafePointer<PathDrawingSurface> safe (this);
    createSegmentMenu (segment).showMenuAsync (juce::PopupMenu::Options().withParentComponent (this),
                                               [safe, segment] (int result)
                                               {
                                                   if (safe != nullptr)
                                                       safe->applySegmentMenuResult (segment, result);
                                               });
}

void PathDrawingSurface::setMouseClicked (int index, bool clicked)
{
    if (!juce::isPositiveAndBelow (index, points.size()))
        return;

    points[index]->mouseClicked = clicked;
    pathChanged (true);
}

void PathDrawingSurface::clearPath()
{
    points.clear();
    hoveredSegment = -1;
    pathChanged (true);
}

// The component passed in dies with its point, so it must not be touched afterwards. The following
// point keeps its handle, and the joined segment passes through it. Later indices shift, which
// makes the hovered one stale.
void PathDrawingSurface::deletePoint (PointComponent* point)
{
    points.deletePoint (point);
    hoveredSegment = -1;
    pathChanged (true);
}

void PathDrawingSurface::flattenLine (int index)
{
    if (index < 1 || index >= points.size())
        return;

    // At the midpoint the control falls on the handle itself: between (0, 0) and (10, 4) both are
    // (5, 2), which makes the segment straight.
    points[index]->handle.placeAt (
        (points[index - 1]->anchor.getPointPosition() + points[index]->anchor.getPointPosition()) * 0.5f);
    pathChanged (true);
}

void PathDrawingSurface::resizePath (const juce::AffineTransform& transform)
{
    // Moving anchors and handles alike transforms the curve exactly, because the control point's
    // weights, 2, -0.5 and -0.5, add up to 1.
    points.applyTransform (transform);
    pathChanged (true);
}

void PathDrawingSurface::highlightHoveredPath (int segment)
{
    for (auto* point : points)
    {
        // A handle under the mouse stays visible when the hovered segment changes; otherwise it
        // would vanish as the mouse reaches it. Two segments can therefore be highlighted at once.
        const bool show = point->index == segment || point->handle.isMouseOverOrDragging();
        point->handle.setVisible (show);
        point->highlighted = show;
    }
    hoveredSegment = segment;
    pathChanged (false);
}

std::optional<float> PathDrawingSurface::getDistanceNear (juce::Point<float> position) const
{
    // A lone anchor has no curve to be near.
    if (points.size() < 2)
        return {};

    juce::Point<float> nearest;
    const auto distance = path.getNearestPoint (position, nearest, juce::AffineTransform(), measuringTolerance);
    if (position.getDistanceFrom (nearest) < nearDistance)
        return distance;
    return {};
}

// Finds the first point at or past the distance. With lengths 0, 10 and 25, distance 12 gives 2
// and distance 10 gives 1; a distance past the end gives the last.
int PathDrawingSurface::getSegmentAt (float distance) const
{
    for (auto* point : points)
        if (point->lengthToHere >= distance)
            return point->index;
    return points.size() - 1;
}

void PathDrawingSurface::drawNewPointOnPath (float distance)
{
    previewOnPath = true;
    previewPosition = path.getPointAlongPath (distance, juce::AffineTransform(), measuringTolerance);
}

void PathDrawingSurface::drawNewPoint (const juce::Point<float>& position)
{
    previewOnPath = false;
    previewPosition = position;
}

void PathDrawingSurface::pointClicked (const juce::MouseEvent& event, PointComponent* point)
{
    currentTool->pointClicked (event, point);
}

void PathDrawingSurface::pointDoubleClicked (const juce::MouseEvent& event, PointComponent* point)
{
    currentTool->pointDoubleClicked (event, point);
}

// Runs after the component has moved but before the rebuild, so the path and the stored lengths
// still describe the old curve. A moved anchor takes along the handles of the segments on both its
// sides; a moved handle matches no anchor and changes only its own segment.
void PathDrawingSurface::pointMoved (const juce::MouseEvent&, PointComponent* component)
{
    const auto count = points.size();
    for (int a = 0; a < count; ++a)
    {
        if (&points[a]->anchor != component)
            continue;

        const auto delta = component->getPointPosition() - component->getLastPosition();
        const auto follow = [this, delta] (int segment)
        {
            auto& handle = points[segment]->handle;
            juce::Point<float> nearest;
            const auto distance = path.getNearestPoint (handle.getPointPosition(), nearest);
            // The handle's share of the movement is the fraction of the segment at which it lies:
            // at 0.5, an anchor moved by (8, 0) moves the handle by (4, 0).
            const auto t = fractionAlong (segment, distance);
            handle.storeLastPosition();
            handle.placeAt (handle.getPointPosition() + delta * t);
        };

        if (a > 0)
            follow (a);
        if (a < count - 1)
            follow (a + 1);
        break;
    }

    // Makes the next delta start here; without it, each drag event would add the earlier movement
    // again.
    component->storeLastPosition();
    pathChanged (true);
}

void PathDrawingSurface::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white.withAlpha (0.3f));
    g.strokePath (path, juce::PathStrokeType (4.0f));
    g.setColour (juce::Colours::black);
    g.strokePath (mouseOnPath, juce::PathStrokeType (2.0f));
    for (const auto& segment : mouseOffSegments)
        g.strokePath (segment, juce::PathStrokeType (1.0f));
    g.setColour (colors::sidebarOrange);
    g.strokePath (highlightPath, juce::PathStrokeType (2.0f));

    if (!previewVisible)
        return;

    const auto p = previewPosition;
    if (previewOnPath)
    {
        g.setColour (juce::Colours::white);
        // The 16 pixel disc under the 12 pixel one leaves a white rim of 2 pixels.
        g.fillEllipse (juce::Rectangle<float> (16.0f, 16.0f).withCentre (p));
        g.setColour (colors::sidebarAccent);
        g.fillEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (p));
        return;
    }

    // A lone anchor leaves the path with a start but no curve, which counts as empty, so no line
    // leads from it to the preview.
    if (!path.isEmpty() && getLocalBounds().toFloat().contains (p))
    {
        const auto end = path.getPointAlongPath (path.getLength (juce::AffineTransform(), measuringTolerance),
                                                 juce::AffineTransform(), measuringTolerance);
        juce::Path line;
        line.addLineSegment ({ end, p }, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.strokePath (line, juce::PathStrokeType (4.0f));
        g.setColour (colors::sidebarOrange);
        g.strokePath (line, juce::PathStrokeType (1.0f));
    }
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (juce::Rectangle<float> (16.0f, 16.0f).withCentre (p), 2.0f);
    g.setColour (colors::sidebarOrange);
    g.fillRect (juce::Rectangle<float> (12.0f, 12.0f).withCentre (p));
}

void PathDrawingSurface::parentHierarchyChanged()
{
    // Out of an editor the surface only carries the path for the engine: nothing ticks, nothing is previewed.
    if (getParentComponent() != nullptr)
    {
        startTimerHz (20);
    }
    else
    {
        stopTimer();
        previewVisible = false;
        dismissSegmentMenu();
    }
}

void PathDrawingSurface::mouseMove (const juce::MouseEvent& event)
{
    juce::Component::mouseMove (event);
    currentTool->mouseMove (event);
}

void PathDrawingSurface::mouseDown (const juce::MouseEvent& event)
{
    juce::Component::mouseDown (event);
    currentTool->mouseDown (event);
}

void PathDrawingSurface::mouseDrag (const juce::MouseEvent& event)
{
    juce::Component::mouseDrag (event);
    currentTool->mouseDrag (event);
}

void PathDrawingSurface::mouseDoubleClick (const juce::MouseEvent& event)
{
    juce::Component::mouseDoubleClick (event);
    currentTool->mouseDoubleClick (event);
}

void PathDrawingSurface::timerCallback()
{
    currentTool->externalTimerCallback();
}

void PathDrawingSurface::showLoadedPath (const InternalPath& loaded)
{
    points.clear();
    const auto fromNorm = coordinates->getFromNorm();

    // createPoint first puts each handle midway, for a straight segment, and the loaded handle
    // then replaces it. The rebuild waits until the loop is over, so a long path is built only
    // once.
    for (const auto& entry : loaded.points)
    {
        auto* point =
            points.createPoint (juce::Point<float> (entry.pointx, entry.pointy).transformedBy (fromNorm), -1, 0.0f);
        point->handle.storeLastPosition();
        point->handle.placeAt (juce::Point<float> (entry.controlx, entry.controly).transformedBy (fromNorm));
        point->mouseClicked = entry.mouseClicked;
    }

    hoveredSegment = -1;
    pathChanged (false);
}
