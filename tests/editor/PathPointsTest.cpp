/*
 * Checks the points that make up an editable path: placing and dragging one, telling clicks from
 * drags, and creating, splitting, deleting and clearing them in a list. A segment is shaped by the
 * handle of the point it ends at, and quadratic() computes the reference curve from that handle.
 * RecordingSurface is the anchor's parent and counts what the anchor reports. Every test makes a
 * ScopedJuceInitialiser_GUI first, so the components declared after it are destroyed while JUCE is
 * still running.
 */
#include "editor/hexagon/PathPoints.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
juce::Point<float> quadratic (juce::Point<float> a, juce::Point<float> handle, juce::Point<float> b, float t)
{
    // The handle is the place the curve passes at t = 0.5, not the control point, so the control
    // point is solved from it. With a (0, 0), b (200, 0) and handle (100, 80) it is (100, 160),
    // and t = 0.5 gives y = 0.5 * 160 = 80 again.
    const auto c = handle * 2.0f - a * 0.5f - b * 0.5f;
    const auto s = 1.0f - t;
    return a * (s * s) + c * (2.0f * s * t) + b * (t * t);
}

void expectNear (juce::Point<float> actual, juce::Point<float> expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
}

void expectNumbered (const PathPoints& points)
{
    for (int i = 0; i < points.size(); ++i)
    {
        EXPECT_EQ (points[i]->index, i);
        EXPECT_EQ (points[i]->anchor.getComponentID(), juce::String (i));
        EXPECT_EQ (points[i]->handle.getComponentID(), juce::String (i));
    }
}

// Records what a point reports.
struct RecordingSurface : juce::Component, DrawingSurfaceInterface
{
    void pointClicked (const juce::MouseEvent&, PointComponent*) override { ++clicks; }
    void pointMoved (const juce::MouseEvent&, PointComponent*) override { ++moves; }
    void pointDoubleClicked (const juce::MouseEvent&, PointComponent*) override { ++doubleClicks; }
    int clicks = 0, moves = 0, doubleClicks = 0;
};
} // namespace

TEST (PathPoints, PlacedPointKeepsItsFractionsUntilTheMouseMovesIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    RecordingSurface surface;
    surface.setBounds (0, 0, 200, 200);
    PathPoint point ({ 10.75f, 20.5f });
    surface.addAndMakeVisible (point.anchor);

    expectNear (point.anchor.getPointPosition(), { 10.75f, 20.5f }, 0.0f);
    // Component bounds are whole pixels, so the centre loses the fraction that getPointPosition()
    // must keep exactly.
    EXPECT_EQ (point.anchor.getBounds().getCentre(), juce::Point<int> (10, 20));

    point.anchor.placeAt ({ -3.7f, 4.2f });
    // -3.7 becomes -3: the cut is toward zero, where rounding down would give -4.
    EXPECT_EQ (point.anchor.getBounds().getCentre(), juce::Point<int> (-3, 4));
    expectNear (point.anchor.getPointPosition(), { -3.7f, 4.2f }, 0.0f);

    point.anchor.placeAt ({ 10.75f, 20.5f });
    point.anchor.setCanBeDragged (true);
    // One step: JUCE's dragger reads each event relative to where the component is now.
    const juce::Point<float> at (8.0f, 8.0f), to (9.0f, 8.0f);
    point.anchor.mouseDown (tf::mouseEvent (point.anchor, at, juce::ModifierKeys::leftButtonModifier, false, at));
    point.anchor.mouseDrag (tf::mouseEvent (point.anchor, to, juce::ModifierKeys::leftButtonModifier, true, at));
    point.anchor.mouseUp (tf::mouseEvent (point.anchor, to, {}, true, at));
    // The drag starts from the whole-pixel centre (10, 20), so one pixel to the right gives 11,
    // not 11.75. y loses its half as well, although the mouse never moved vertically.
    EXPECT_EQ (point.anchor.getPointPosition(), juce::Point<float> (11.0f, 20.0f));
}

TEST (PathPoints, ClickWithoutDragIsReportedAndADragIsNot)
{
    juce::ScopedJuceInitialiser_GUI gui;
    RecordingSurface surface;
    surface.setBounds (0, 0, 200, 200);
    PathPoint point ({ 50.0f, 50.0f });
    // Being the anchor's parent is the surface's one link to the point; nothing else hands it
    // over.
    surface.addAndMakeVisible (point.anchor);
    point.anchor.setCanBeDragged (true);

    const auto at = juce::Point<float> (8.0f, 8.0f);
    point.anchor.mouseDown (tf::mouseEvent (point.anchor, at, juce::ModifierKeys::leftButtonModifier, false, at));
    point.anchor.mouseUp (tf::mouseEvent (point.anchor, at, {}, false, at));
    EXPECT_EQ (surface.clicks, 1);
    EXPECT_EQ (surface.moves, 0);

    tf::dragComponent (point.anchor, at, at + juce::Point<float> (10.0f, 0.0f));
    EXPECT_EQ (surface.clicks, 1);
    EXPECT_EQ (surface.moves, 4);

    point.anchor.setCanBeDragged (false);
    tf::dragComponent (point.anchor, at, at + juce::Point<float> (10.0f, 0.0f));
    EXPECT_EQ (surface.moves, 4);
}

TEST (PathPoints, AppendInsertAndDeleteKeepTheNumberingAndStraightSegments)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PathPoints points;
    points.createPoint ({ 10.0f, 10.0f }, -1, 0.0f);
    points.createPoint ({ 110.0f, 30.0f }, -1, 0.0f);
    // A straight segment has its handle halfway between its ends: (10 + 110) / 2 = 60 and (10 +
    // 30) / 2 = 20.
    expectNear (points[1]->handle.getPointPosition(), { 60.0f, 20.0f });

    auto* front = points.createPoint ({ 0.0f, 0.0f }, 0, 0.0f);
    EXPECT_EQ (points[0], front);
    auto* middle = points.createPoint ({}, 2, 0.5f);
    EXPECT_EQ (points[2], middle);
    ASSERT_EQ (points.size(), 4);
    expectNumbered (points);

    // A handle does not identify a point for deletion, so the count stays at 4. The anchor does,
    // and the point in the middle then moves from index 2 to 1.
    points.deletePoint (&points[1]->handle);
    EXPECT_EQ (points.size(), 4);
    points.deletePoint (&points[1]->anchor);
    ASSERT_EQ (points.size(), 3);
    expectNumbered (points);
    EXPECT_EQ (points[1], middle);
}

TEST (PathPoints, SplittingASegmentKeepsTheCurveExactly)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::Point<float> a (0.0f, 0.0f), b (200.0f, 0.0f), handle (100.0f, 80.0f);

    struct Case
    {
        juce::Point<float> handle;
        float t;
    };
    for (const auto& c : { Case{ handle, 0.3f }, Case{ handle, 0.8f }, Case{ { 100.0f, 0.0f }, 0.5f } })
    {
        PathPoints points;
        points.createPoint (a, -1, 0.0f);
        points.createPoint (b, -1, 0.0f);
        points[1]->handle.placeAt (c.handle);
        points[1]->mouseClicked = false;

        // The position given here is far off the curve on purpose: inside a segment the place
        // comes from t alone. Inserting at 1 pushes the old end point to index 2, where its handle
        // shapes the second half.
        auto* split = points.createPoint ({ 999.0f, 999.0f }, 1, c.t);
        EXPECT_FALSE (split->mouseClicked);
        const auto p = split->anchor.getPointPosition();
        // For t = 0.3 on the curved case this is (60, 67.2): x = 0.42 * 100 + 0.09 * 200 and y =
        // 0.42 * 160.
        expectNear (p, quadratic (a, c.handle, b, c.t), 1e-3f);

        for (int i = 0; i <= 8; ++i)
        {
            const auto sample = quadratic (a, c.handle, b, (float)i / 8.0f);
            float nearest = std::numeric_limits<float>::max();
            for (int j = 0; j <= 2000; ++j)
            {
                const auto u = (float)j / 2000.0f;
                // Both halves are searched because a sample may fall on either side of the split.
                // Neighbouring search points are at most about 0.15 apart, so a true match comes
                // well within the 0.1 allowed below.
                nearest =
                    juce::jmin (nearest, sample.getDistanceFrom (quadratic (a, split->handle.getPointPosition(), p, u)),
                                sample.getDistanceFrom (quadratic (p, points[2]->handle.getPointPosition(), b, u)));
            }
            EXPECT_LT (nearest, 0.1f) << "t " << c.t << " sample " << i;
        }
    }

    PathPoints straight;
    straight.createPoint (a, -1, 0.0f);
    straight.createPoint (b, -1, 0.0f);
    straight.createPoint ({}, 1, 0.5f);
    expectNear (straight[1]->anchor.getPointPosition(), { 100.0f, 0.0f });
    expectNear (straight[1]->handle.getPointPosition(), { 50.0f, 0.0f });
    expectNear (straight[2]->handle.getPointPosition(), { 150.0f, 0.0f });
}

TEST (PathPoints, ClearTakesItsOwnComponentsOffTheParentAndNoOther)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component parent, other;
    // Numbered as a point would be.
    other.setComponentID ("1");
    parent.addChildComponent (other);
    PathPoints points;
    for (int i = 0; i < 3; ++i)
    {
        auto* point = points.createPoint ({ 10.0f * (float)i, 0.0f }, -1, 0.0f);
        parent.addChildComponent (point->anchor);
        parent.addChildComponent (point->handle);
    }

    points.clear();
    EXPECT_EQ (points.size(), 0);
    // Seven children went in, and the one left shares its ID with the second point, so clear()
    // cannot go by ID alone.
    ASSERT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_EQ (parent.getChildComponent (0), &other);
}
