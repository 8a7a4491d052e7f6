/*
 * Drives the timeline editor with synthetic mouse events and loaded curves, then checks what it
 * shows, paints and publishes. Edits and loads place breakpoint components at pixel positions; the
 * view converts these back into a normalised curve and leaves it in a hand-off, where one take
 * gets the newest curve and the next gets null. Order therefore matters: a pending curve has to be
 * taken before the step a test wants to observe. Later cases put the engine at the other end of
 * the hand-off, and the last one takes curves on a second thread while the main thread edits.
 */
#include "editor/pages/TimelineView.h"
#include "engine/PluginProcessor.h"
#include "support/ImageProbes.h"
#include "support/PreparedProduct.h"
#include "support/SyntheticMouse.h"
#include "support/TakeEdit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
using Curve = std::vector<Timeline::InternalPathPoint>;

// A 110 x 110 view: the inner area is 100 x 100 pixels, so breakpoints land on exact normalised values.
struct TimelineTest : ::testing::Test
{
    TimelineTest() { view.setBounds (0, 0, 110, 110); }

    // Sent to the view itself, which adds a point. The same event sent to a breakpoint component
    // asks for its removal instead.
    void doubleClick (juce::Point<int> at) { view.mouseDoubleClick (tf::mouseEvent (view, at.toFloat())); }

    // A view of the same size that the product's engine holds as its timeline.
    static std::shared_ptr<TimelineView> registeredView (tf::PreparedProduct& product)
    {
        auto shared = std::make_shared<TimelineView>();
        // Sized before registration, because a view without height shows no points and the engine
        // hands over its curve when the view is registered.
        shared->setBounds (0, 0, 110, 110);
        product.engine().setTimelineSurface (shared);
        return shared;
    }

    // Pixels in the view. With a 5 pixel margin and values rising upwards, a curve point (x, y)
    // sits at (5 + 100x, 105 - 100y), so (0.3, 0.5) gives (35, 55).
    juce::Point<int> centre (int index) const { return view.getPoint (index)->getBounds().getCentre(); }

    // Drags a breakpoint by its centre, with events in the view's coordinates.
    void dragPoint (int index, juce::Point<int> to)
    {
        auto* point = view.getPoint (index);
        const auto from = centre (index).toFloat();
        const auto button = juce::ModifierKeys::leftButtonModifier;
        point->mouseDown (tf::mouseEvent (view, from, button, false, from));
        // Quarter steps, so the fourth event lies exactly on the target. The press position stays
        // the same throughout.
        for (int step = 1; step <= 4; ++step)
            point->mouseDrag (
                tf::mouseEvent (view, from + (to.toFloat() - from) * (float)step / 4.0f, button, true, from));
        point->mouseUp (tf::mouseEvent (view, to.toFloat(), {}, true, from));
    }

    // Must stay above the view: members are built in this order and destroyed in reverse, so JUCE
    // is running for the view's whole life.
    juce::ScopedJuceInitialiser_GUI gui;
    TimelineView view;
};

TEST_F (TimelineTest, AreaUnderTheCurveByTable)
{
    struct Case
    {
        std::vector<juce::Point<float>> points;
        // Running area under the curve up to each point, by trapezoids. The triangle gains 0.5 *
        // (0 + 1) / 2 = 0.25 on each side; in the third case the vertical drop has no width and
        // the tail no height, so the area stays at 0.5.
        std::vector<float> distances;
    };
    const Case cases[] = {
        { { { 0, 1 }, { 1, 1 } }, { 0, 1 } },
        { { { 0, 0 }, { 0.5f, 1 }, { 1, 0 } }, { 0, 0.25f, 0.5f } },
        { { { 0, 1 }, { 0.5f, 1 }, { 0.5f, 0 }, { 1, 0 } }, { 0, 0.5f, 0.5f, 0.5f } },
    };

    for (const auto& c : cases)
    {
        TimelineView timeline;
        timeline.setBounds (0, 0, 110, 110);
        Curve loaded;
        // Distances are loaded as 0, so the non-zero ones expected below can only come from the
        // view's own calculation.
        for (auto p : c.points)
            loaded.push_back ({ p.x, p.y, 0.0f });
        timeline.loadPath (loaded, tf::newestStamp<Curve>());

        const auto curve = tf::takeEdit (timeline.getHandOff());
        ASSERT_NE (curve, nullptr);
        ASSERT_EQ (curve->size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            EXPECT_FLOAT_EQ ((*curve)[i].x, c.points[i].x);
            EXPECT_FLOAT_EQ ((*curve)[i].y, c.points[i].y);
            EXPECT_FLOAT_EQ ((*curve)[i].distanceFromStart, c.distances[i]);
        }
        EXPECT_EQ (tf::takeEdit (timeline.getHandOff()), nullptr) << "a curve is taken once";
    }
}

TEST_F (TimelineTest, DoubleClicksAddPinnedEndsAndRemoveOnlyInnerPoints)
{
    doubleClick ({ 40, 30 });
    ASSERT_EQ (view.getNumPoints(), 1);
    EXPECT_EQ (centre (0), juce::Point<int> (5, 30)) << "the first point is pinned to the left edge";

    doubleClick ({ 60, 50 });
    ASSERT_EQ (view.getNumPoints(), 2);
    EXPECT_EQ (centre (1), juce::Point<int> (105, 50)) << "the last point is pinned to the right edge";

    doubleClick ({ 50, 80 });
    ASSERT_EQ (view.getNumPoints(), 3);
    EXPECT_EQ (centre (1), juce::Point<int> (50, 80)) << "an inner point stays where it was clicked";

    // Left of the first point: a new first point, the former one becomes inner and removable.
    doubleClick ({ 2, 60 });
    ASSERT_EQ (view.getNumPoints(), 4);
    EXPECT_EQ (centre (0), juce::Point<int> (5, 60));
    EXPECT_EQ (centre (1), juce::Point<int> (5, 30));
    // Inserting at the front shifts the other points, so their IDs have to be renumbered to match
    // their indices.
    for (int i = 0; i < view.getNumPoints(); ++i)
        EXPECT_EQ (view.getPoint (i)->getComponentID(), juce::String (i));

    view.getPoint (0)->mouseDoubleClick (tf::mouseEvent (view, {}));
    view.getPoint (3)->mouseDoubleClick (tf::mouseEvent (view, {}));
    EXPECT_EQ (view.getNumPoints(), 4) << "end points cannot be removed";

    // Removes the former first point at (5, 30). The one at (50, 80) moves down to index 1 and the
    // right end to index 2.
    view.getPoint (1)->mouseDoubleClick (tf::mouseEvent (view, {}));
    ASSERT_EQ (view.getNumPoints(), 3);
    EXPECT_EQ (centre (1), juce::Point<int> (50, 80));
    EXPECT_EQ (view.getPoint (2)->getComponentID(), "2");
}

TEST_F (TimelineTest, DragsAreConstrainedAndEachStepPublishes)
{
    view.loadPath ({ { 0, 0.5f, 0 }, { 0.3f, 0.5f, 0 }, { 0.6f, 0.5f, 0 }, { 1, 0.5f, 0 } }, tf::newestStamp<Curve>());
    EXPECT_EQ (centre (1), juce::Point<int> (35, 55));
    // Discards the curve published by the load, so the one taken after the drag must come from the
    // drag.
    tf::takeEdit (view.getHandOff());

    dragPoint (0, { 60, -40 });
    EXPECT_EQ (centre (0), juce::Point<int> (5, 5)) << "an end point moves only vertically, inside the margins";
    const auto afterEndDrag = tf::takeEdit (view.getHandOff());
    ASSERT_NE (afterEndDrag, nullptr);
    EXPECT_FLOAT_EQ (afterEndDrag->front().x, 0.0f);
    EXPECT_FLOAT_EQ (afterEndDrag->front().y, 1.0f);

    dragPoint (1, { 90, 200 });
    EXPECT_EQ (centre (1), juce::Point<int> (65, 105)) << "an inner point stops at the next point's column";
    // Point 1 now stands at column 65, so this drag towards 10 cannot leave that column. Two
    // points may share an x, which makes a vertical step in the curve.
    dragPoint (2, { 10, 50 });
    EXPECT_EQ (centre (2), juce::Point<int> (65, 50)) << "and at the previous point's column";

    const auto curve = tf::takeEdit (view.getHandOff());
    ASSERT_NE (curve, nullptr);
    EXPECT_FLOAT_EQ ((*curve)[1].x, 0.6f);
    EXPECT_FLOAT_EQ ((*curve)[1].y, 0.0f);
    EXPECT_FLOAT_EQ ((*curve)[2].x, 0.6f);
}

TEST_F (TimelineTest, LoadSanitisesCurvesAndRepublishesThemQuantised)
{
    TimelineView unplaced;
    unplaced.loadPath ({ { 0, 1, 0 }, { 1, 1, 1 } }, tf::newestStamp<Curve>());
    EXPECT_EQ (unplaced.getNumPoints(), 0) << "no height yet";
    unplaced.setBounds (0, 0, 110, 110);
    EXPECT_EQ (unplaced.getNumPoints(), 2) << "shown by the first layout";

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // The two points with a non-finite coordinate are dropped. Clamping comes before sorting: -3
    // becomes 0 and ties with the point already there, and the tie keeps the load order, so (0, 1)
    // precedes (0, 0.5). Height 0.246 falls on pixel 80.4, is rounded to 80 and reads back as
    // 0.25.
    view.loadPath ({ { 1, 0.246f, 9 }, { nan, 0.5f, 0 }, { 0, 2, 0 }, { 0.5f, inf, 0 }, { -3, 0.5f, 0 } },
                   tf::newestStamp<Curve>());
    ASSERT_EQ (view.getNumPoints(), 3);
    const auto curve = tf::takeEdit (view.getHandOff());
    ASSERT_NE (curve, nullptr);
    ASSERT_EQ (curve->size(), 3u);
    // Sorted by time, clamped into the unit square, recomputed from the pixel positions.
    EXPECT_FLOAT_EQ ((*curve)[0].x, 0.0f);
    EXPECT_FLOAT_EQ ((*curve)[0].y, 1.0f);
    EXPECT_FLOAT_EQ ((*curve)[1].x, 0.0f);
    EXPECT_FLOAT_EQ ((*curve)[1].y, 0.5f);
    EXPECT_FLOAT_EQ ((*curve)[2].x, 1.0f);
    EXPECT_FLOAT_EQ ((*curve)[2].y, 0.25f);
    // The loaded distance of 9 is ignored: (0.5 + 0.25) / 2 over a width of 1 gives 0.375.
    EXPECT_FLOAT_EQ ((*curve)[2].distanceFromStart, 0.375f);

    view.loadPath ({}, tf::newestStamp<Curve>());
    EXPECT_EQ (view.getNumPoints(), 0);
    EXPECT_EQ (tf::takeEdit (view.getHandOff()), nullptr) << "an empty curve publishes nothing";
    juce::Image image (juce::Image::ARGB, 110, 110, true);
    juce::Graphics g (image);
    // Nothing is compared here; painting merely has to cope with a view that has no points.
    view.paintEntireComponent (g, false);
}

TEST_F (TimelineTest, PaintsVeilsPlayheadAndHint)
{
    TimelineView timeline;
    timeline.setBounds (0, 0, 200, 40);
    timeline.createPoint (-1, { 0, 20 });
    timeline.createPoint (-1, { 200, 20 });
    timeline.setStartAndEndPoints (0.25f, 0.75f);

    // Paints the current state on each call. The black ground gives the translucent veil a known
    // colour to blend with.
    const auto snapshot = [&timeline]
    {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        timeline.paintEntireComponent (g, false);
        return image;
    };
    const auto veil = juce::Colours::black.overlaidWith (juce::Colour (0xCCFFFAF9));

    auto image = snapshot();
    // Row 30 keeps the veil probes clear of the flat curve on row 20; columns 10 and 190 lie
    // outside the selected range and 100 inside it.
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (10, 30), veil));
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (190, 30), veil));
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (100, 30), juce::Colours::black));
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (100, 20), juce::Colour (0xFF857A71), 40)) << "the curve";

    timeline.setDraw (true);
    EXPECT_TRUE (tf::sameColour (snapshot().getPixelAt (10, 30), juce::Colours::black)) << "no veils while drawing";

    timeline.isPlaying = true;
    timeline.setPlayheadPosition (0.5f);
    image = snapshot();
    // Position 0.5 falls on the border between columns 99 and 100, so the line's ink may be split
    // and both are summed.
    EXPECT_GT (image.getPixelAt (99, 10).getRed() + image.getPixelAt (100, 10).getRed(), 0x40) << "the playhead";

    timeline.setEnabled (false);
    image = snapshot();
    EXPECT_FALSE (timeline.getPoint (0)->isVisible());
    // Playback is still switched on, so only the disabled state can have hidden the playhead.
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (100, 36), juce::Colours::black)) << "no playhead while disabled";
    EXPECT_FALSE (tf::inkBounds (image, { 40, 10, 120, 20 }).isEmpty()) << "the hint text";
}

// The engine takes edited curves from a registered view and shows it its own, including after an empty one was loaded.
TEST_F (TimelineTest, EngineTakesEditsAndKeepsItsCurveWhenAnEmptyOneLoads)
{
    tf::PreparedProduct product;
    auto& engine = product.engine();

    const auto shared = registeredView (product);
    ASSERT_EQ (shared->getNumPoints(), 2) << "the engine's default curve, shown at registration";

    // Reads the engine's own curve, not the view's. Blocks are processed before each call because
    // that is when the engine takes an edit.
    const auto firstY = [&engine] { return (float)engine.serializeTimelinePath().getChild (0)["pointy"]; };
    product.process (3);
    EXPECT_FLOAT_EQ (firstY(), 0.5f);

    auto& engineView = *shared;
    const auto button = juce::ModifierKeys::leftButtonModifier;
    auto* first = engineView.getPoint (0);
    const auto from = first->getBounds().getCentre().toFloat();
    first->mouseDown (tf::mouseEvent (engineView, from, button, false, from));
    first->mouseDrag (tf::mouseEvent (engineView, { 5, 5 }, button, true, from));
    first->mouseUp (tf::mouseEvent (engineView, { 5, 5 }, {}, true, from));
    product.process (3);
    EXPECT_FLOAT_EQ (firstY(), 1.0f) << "the engine plays the edited curve";

    // A tree without children is an empty curve. Loaded straight into a view it would clear the
    // points; through the engine it must change neither side.
    engine.setNewTimelinePath (juce::ValueTree ("timelinePath"));
    product.process (3);
    EXPECT_FLOAT_EQ (firstY(), 1.0f) << "an empty curve leaves the current one";
    EXPECT_EQ (engineView.getNumPoints(), 2);
}

// As for the drawn path: a curve loaded on the host's thread waits for the engine's tick, and the user's second edit,
// made after the engine took the first, survives that tick in the view and in the engine.
TEST_F (TimelineTest, AnEditMadeWhileAPushWaitsIsNeverOverwritten)
{
    tf::PreparedProduct product;
    auto& engine = product.engine();

    const auto shared = registeredView (product);
    product.process (1);

    juce::ValueTree loaded ("timelinePath");
    for (const auto x : { 0.0, 1.0 })
        loaded.appendChild ({ "point", { { "pointx", x }, { "pointy", 0.2 } } }, nullptr);
    std::thread host ([&] { engine.setNewTimelinePath (loaded); });
    // Joined at once, so the order of events is fixed and only the calling thread differs.
    host.join();
    product.process (1);

    shared->createPoint (1, { 30, 30 });
    product.process (1);
    shared->createPoint (2, { 70, 80 });
    const auto edited = shared->getNumPoints();
    // Called directly at the critical moment: the second edit is published but not yet taken.
    // Showing the waiting two-point curve now would wipe out both added points.
    engine.timerCallback();
    product.process (1);

    EXPECT_EQ (shared->getNumPoints(), edited);
    EXPECT_EQ (engine.serializeTimelinePath().getNumChildren(), edited);
}
} // namespace

// An audio thread taking curves and reporting the playhead while the message thread edits and loads: every curve
// taken is complete, and the last edit is never lost.
TEST (TimelineConcurrency, TakesCompleteCurvesWhileEditing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TimelineView view;
    view.setBounds (0, 0, 110, 110);

    std::atomic<bool> done{ false };
    std::atomic<int> incomplete{ 0 };
    std::thread audio (
        [&]
        {
            // Runs until told to stop. A null take is normal; a curve counts as incomplete if it
            // has fewer than two points or does not start at x = 0.
            for (int i = 0; !done; ++i)
            {
                if (const auto curve = tf::takeEdit (view.getHandOff());
                    curve != nullptr && (curve->size() < 2 || curve->front().x != 0.0f))
                    ++incomplete;
                view.setPlayheadPosition ((float)(i % 100) / 100.0f);
            }
        });

    for (int i = 0; i < 200; ++i)
    {
        view.loadPath ({ { 0, 0.5f, 0 }, { 1, 0.5f, 0 } }, tf::newestStamp<Curve>());
        // x runs from 10 to 99, strictly between the ends at 5 and 105, so each round leaves three
        // points.
        view.createPoint (1, { 10 + i % 90, 30 });
    }
    // Set before the join, which would otherwise wait forever.
    done = true;
    audio.join();

    EXPECT_EQ (incomplete, 0);
    // The last edit is still there for the next take, or was taken already.
    ASSERT_EQ (view.getNumPoints(), 3);
    // The other thread has ended, so nothing can take this curve first and the result is certain:
    // four points.
    view.createPoint (1, { 50, 50 });
    const auto last = tf::takeEdit (view.getHandOff());
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->size(), 4u);
}
