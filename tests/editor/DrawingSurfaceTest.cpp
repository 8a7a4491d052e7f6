#include "editor/hexagon/PathDrawingSurface.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "engine/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/PreparedProduct.h"
#include "support/SyntheticMouse.h"
#include "support/TakeEdit.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// A 400-pixel hexagon: centre (200, 200), 140 pixels to one normalised unit.
constexpr int side = 400;
constexpr float unit = 140.0f;

using P = juce::Point<float>;

struct Surface
{
    Surface()
    {
        coordinates->setSize ({ 0, 0, side, side });
        surface->setBounds (0, 0, side, side);
    }

    PathDrawingSurface& operator*() { return *surface; }
    PathDrawingSurface* operator->() { return surface.get(); }

    void click (P at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        surface->mouseDown (tf::mouseEvent (*surface, at, mods, false, at));
        surface->mouseUp (tf::mouseEvent (*surface, at, {}, false, at));
    }

    std::vector<P> anchors() const
    {
        std::vector<P> result;
        for (auto* point : surface->getPoints())
            result.push_back (point->anchor.getPointPosition());
        return result;
    }

    P handle (int i) const { return surface->getPoints()[i]->handle.getPointPosition(); }

    juce::ScopedJuceInitialiser_GUI gui;
    std::shared_ptr<HexagonCoordinatesUtility> coordinates = std::make_shared<HexagonCoordinatesUtility>();
    std::shared_ptr<PathDrawingSurface> surface = std::make_shared<PathDrawingSurface> (coordinates);
};

void expectNear (P actual, P expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
}

void expectFinite (const DrawingSurface::InternalPath& record)
{
    for (const auto& p : record.points)
        for (const auto v : { p.pointx, p.pointy, p.controlx, p.controly, p.distanceFromStart })
            EXPECT_TRUE (std::isfinite (v));
}

// One drag step: JUCE's dragger reads each event relative to where the component is now.
void dragPoint (PointComponent& point, P by)
{
    const P at (8, 8);
    point.mouseDown (tf::mouseEvent (point, at, juce::ModifierKeys::leftButtonModifier, false, at));
    point.mouseDrag (tf::mouseEvent (point, at + by, juce::ModifierKeys::leftButtonModifier, true, at));
    point.mouseUp (tf::mouseEvent (point, at + by, {}, true, at));
}

bool isInk (juce::Colour c)
{
    return c.getAlpha() > 100 && c.getBrightness() < 0.3f;
}
} // namespace

TEST (DrawingSurface, RecordForTheEngineHoldsNormalisedAnchorsHandlesAndDistances)
{
    Surface s;
    s->selectTool (PathDrawingSurface::AddToolId);

    s->pathChanged (true);
    auto record = tf::takeEdit (s->getHandOff());
    ASSERT_NE (record, nullptr);
    EXPECT_TRUE (record->points.empty());
    EXPECT_TRUE (record->path.isEmpty());
    EXPECT_EQ (s->getResizeRectangle().getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (tf::takeEdit (s->getHandOff()), nullptr);

    s.click ({ 200.0f, 200.0f });
    record = tf::takeEdit (s->getHandOff());
    ASSERT_EQ (record->points.size(), 1u);
    EXPECT_EQ (record->points[0].distanceFromStart, 0.0f);

    s.click ({ 300.0f, 200.0f });
    record = tf::takeEdit (s->getHandOff());
    EXPECT_EQ (tf::takeEdit (s->getHandOff()), nullptr);
    ASSERT_EQ (record->points.size(), 2u);
    EXPECT_NEAR (record->points[1].pointx, 100.0f / unit, 1e-5f);
    EXPECT_NEAR (record->points[1].controlx, 50.0f / unit, 1e-5f);
    EXPECT_NEAR (record->points[1].distanceFromStart, 100.0f / unit, 1e-4f);
    EXPECT_TRUE (record->points[1].mouseClicked);
    // The player's table is built here, off the audio thread.
    expectNear (record->getPointAtFraction (0.5f), { 50.0f / unit, 0.0f }, 1e-4f);
}

TEST (DrawingSurface, LoadedPathIsShownWhereItBelongsAtTheFirstLayoutUnlessAnEditIsNewer)
{
    Surface s;
    DrawingSurface::InternalPath loaded;
    loaded.points = { { -0.5f, 0.25f, 0.0f, 0.0f, 0.0f, true },
                      { 0.5f, 0.25f, 0.0f, -0.123456f, 0.0f, false },
                      { 0.3f, 0.9f, 0.7f, 0.6f, 0.0f, true } };
    loaded.rebuild();

    // Not laid out yet: kept, and shown by the first layout.
    s->setSize (side, 0);
    s->loadPath (loaded, tf::newestStamp<DrawingSurface::InternalPath>());
    EXPECT_EQ (s->getPoints().size(), 0);
    s->setSize (side, side);
    ASSERT_EQ (s->getPoints().size(), 3);
    expectNear (s.anchors()[0], { 200.0f - 0.5f * unit, 200.0f + 0.25f * unit });
    expectNear (s.handle (1), { 200.0f, 200.0f - 0.123456f * unit });
    EXPECT_FALSE (s->getPoints()[1]->mouseClicked);
    // The engine holds what it loaded: nothing goes back.
    EXPECT_EQ (tf::takeEdit (s->getHandOff()), nullptr);

    // Rebuilt from what is shown, the record agrees with the loaded one.
    s->pathChanged (true);
    const auto rebuilt = tf::takeEdit (s->getHandOff());
    ASSERT_NE (rebuilt, nullptr);
    for (size_t k = 0; k < loaded.points.size(); ++k)
    {
        expectNear ({ rebuilt->points[k].pointx, rebuilt->points[k].pointy },
                    { loaded.points[k].pointx, loaded.points[k].pointy }, 1e-4f);
        expectNear ({ rebuilt->points[k].controlx, rebuilt->points[k].controly },
                    { loaded.points[k].controlx, loaded.points[k].controly }, 1e-4f);
        EXPECT_NEAR (rebuilt->points[k].distanceFromStart, loaded.points[k].distanceFromStart, 1e-3f);
    }

    // A record stamped before the surface's latest edit never replaces it, laid out or not.
    const auto older = tf::newestStamp<DrawingSurface::InternalPath>();
    s->appendPoint ({ 50, 50 });
    s->loadPath (loaded, older);
    EXPECT_EQ (s->getPoints().size(), 4);
    s->setSize (side, 0);
    s->loadPath (loaded, older);
    s->setSize (side, side);
    EXPECT_EQ (s->getPoints().size(), 4);
}

TEST (DrawingTools, AddToolAppendsOrInsertsOnTheCurve)
{
    struct Case
    {
        std::vector<P> clicks;
        std::vector<P> anchors;
    };
    const Case cases[] = {
        { { { 100, 200 } }, { { 100, 200 } } },
        { { { 100, 200 }, { 300, 200 } }, { { 100, 200 }, { 300, 200 } } },
        // 5 pixels off the segment: a point on the curve between the two.
        { { { 100, 200 }, { 300, 200 }, { 150, 205 } }, { { 100, 200 }, { 150, 200 }, { 300, 200 } } },
        // 7 pixels off: appended.
        { { { 100, 200 }, { 300, 200 }, { 150, 207 } }, { { 100, 200 }, { 300, 200 }, { 150, 207 } } },
        // A lone anchor is no curve: a click right beside it appends.
        { { { 100, 200 }, { 102, 200 } }, { { 100, 200 }, { 102, 200 } } },
    };

    for (const auto& c : cases)
    {
        Surface s;
        s->selectTool (PathDrawingSurface::AddToolId);
        for (const auto at : c.clicks)
            s.click (at);

        const auto anchors = s.anchors();
        ASSERT_EQ (anchors.size(), c.anchors.size());
        for (size_t k = 0; k < anchors.size(); ++k)
            expectNear (anchors[k], c.anchors[k], 0.5f);
    }

    Surface s;
    s->selectTool (PathDrawingSurface::AddToolId);
    s.click ({ 100, 200 });
    s.click ({ 300, 200 });
    expectNear (s.handle (1), { 200, 200 });
    s.click ({ 200, 204 });
    expectNear (s.handle (1), { 150, 200 }, 0.5f);
    expectNear (s.handle (2), { 250, 200 }, 0.5f);
}

TEST (DrawingTools, CircleIsFourQuarterArcsClockwiseFromTheEdge)
{
    Surface s;
    s->selectTool (PathDrawingSurface::AddToolId);
    s->getAddTool().setCircleMode (true);
    s.click ({ 50, 50 });
    s.click ({ 60, 50 });
    EXPECT_EQ (s->getPoints().size(), 0);

    tf::dragComponent (*s, { 200, 200 }, { 300, 200 });
    const std::vector<P> expected{ { 300, 200 }, { 200, 300 }, { 100, 200 }, { 200, 100 }, { 300, 200 } };
    const auto anchors = s.anchors();
    ASSERT_EQ (anchors.size(), expected.size());
    for (size_t k = 0; k < anchors.size(); ++k)
        expectNear (anchors[k], expected[k]);
    expectNear (s.handle (1), { 270.7107f, 270.7107f });

    auto record = tf::takeEdit (s->getHandOff());
    ASSERT_NE (record, nullptr);
    EXPECT_NEAR (record->points.back().distanceFromStart * unit, juce::MathConstants<float>::twoPi * 100.0f, 6.3f);

    // Dragged back onto its centre: five anchors in one place, segments of no length; moving one of them must not
    // turn a handle infinite.
    tf::dragComponent (*s, { 200, 200 }, { 200, 200 });
    s->selectTool (PathDrawingSurface::SelectToolId);
    dragPoint (s->getPoints()[2]->anchor, { 30, 10 });
    record = tf::takeEdit (s->getHandOff());
    ASSERT_NE (record, nullptr);
    expectFinite (*record);
    for (const auto* point : s->getPoints())
        EXPECT_TRUE (std::isfinite (point->handle.getPointPosition().x));
}

TEST (DrawingTools, RemoveToolDeletesAnAnchorAndKeepsTheFollowingHandle)
{
    Surface s;
    for (const auto at : { P (100, 200), P (200, 200), P (300, 250) })
        s->appendPoint (at);
    const auto following = s.handle (2);
    s->selectTool (PathDrawingSurface::RemoveToolId);

    auto& handle = s->getPoints()[1]->handle;
    handle.mouseDown (tf::mouseEvent (handle, { 8, 8 }, juce::ModifierKeys::leftButtonModifier, false, { 8, 8 }));
    handle.mouseUp (tf::mouseEvent (handle, { 8, 8 }, {}, false, { 8, 8 }));
    EXPECT_EQ (s->getPoints().size(), 3);

    auto& anchor = s->getPoints()[1]->anchor;
    anchor.mouseDown (tf::mouseEvent (anchor, { 8, 8 }, juce::ModifierKeys::leftButtonModifier, false, { 8, 8 }));
    anchor.mouseUp (tf::mouseEvent (anchor, { 8, 8 }, {}, false, { 8, 8 }));
    ASSERT_EQ (s->getPoints().size(), 2);
    expectNear (s.anchors()[1], { 300, 250 });
    expectNear (s.handle (1), following);
    EXPECT_EQ (tf::takeEdit (s->getHandOff())->points.size(), 2u);
}

TEST (DrawingTools, ResizeFrameScalesAboutTheOppositeSideAndMovesFromInside)
{
    struct Case
    {
        std::vector<P> anchors;
        P from, to; // on the frame, in its own coordinates
        std::vector<P> expected;
    };
    const Case cases[] = {
        // Right edge 200 -> 300 wide: x scaled 1.5 about the left edge.
        { { { 100, 100 }, { 300, 300 } }, { 199, 100 }, { 299, 100 }, { { 100, 100 }, { 400, 300 } } },
        // Inside: moved without scaling.
        { { { 100, 100 }, { 300, 300 } }, { 100, 100 }, { 130, 90 }, { { 130, 90 }, { 330, 290 } } },
        // A path 10 pixels high: the frame's 20-pixel minimum does not blow it up; x scales 1.25 alone.
        { { { 100, 200 }, { 300, 210 } }, { 199, 5 }, { 249, 5 }, { { 100, 200 }, { 350, 210 } } },
        // A frame of no height takes a drag as a move (JUCE finds no edge on it); nothing turns infinite.
        { { { 100, 200 }, { 300, 200 } }, { 199, 0 }, { 249, 30 }, { { 150, 230 }, { 350, 230 } } },
        { { { 100, 200 } }, { 0, 0 }, { 10, 30 }, { { 110, 230 } } },
    };

    for (const auto& c : cases)
    {
        Surface s;
        for (const auto at : c.anchors)
            s->appendPoint (at);
        s->selectTool (PathDrawingSurface::ResizeToolId);
        auto& frame = s->getResizeRectangle();
        EXPECT_TRUE (frame.isVisible());
        for (auto* point : s->getPoints())
            EXPECT_FALSE (point->anchor.isVisible());

        auto& border = *frame.getChildComponent (0);
        tf::dragComponent (border, c.from, c.to);

        const auto anchors = s.anchors();
        ASSERT_EQ (anchors.size(), c.expected.size());
        for (size_t k = 0; k < anchors.size(); ++k)
            expectNear (anchors[k], c.expected[k], 1.0f);
        const auto record = tf::takeEdit (s->getHandOff());
        ASSERT_NE (record, nullptr);
        expectFinite (*record);

        s->selectTool (PathDrawingSurface::SelectToolId);
        EXPECT_FALSE (frame.isVisible());
    }
}

TEST (DrawingTools, SelectToolDragsAnchorsWithTheirHandlesAndStraightensSegments)
{
    Surface s;
    for (const auto at : { P (100, 200), P (200, 200), P (300, 200) })
        s->appendPoint (at);
    s->selectTool (PathDrawingSurface::SelectToolId);

    auto& middle = s->getPoints()[1]->anchor;
    dragPoint (middle, { 0, 40 });
    expectNear (s.anchors()[1], { 200, 240 });
    expectNear (s.handle (1), { 150, 220 });
    expectNear (s.handle (2), { 250, 220 });

    // Bend segment 2 by dragging its handle, then straighten it with a double-click.
    auto& handle = s->getPoints()[2]->handle;
    dragPoint (handle, { 0, -60 });
    expectNear (s.handle (2), { 250, 160 });
    (void)tf::takeEdit (s->getHandOff());
    handle.mouseDoubleClick (
        tf::mouseEvent (handle, { 8, 8 }, juce::ModifierKeys::leftButtonModifier, false, { 8, 8 }));
    expectNear (s.handle (2), { 250, 220 });
    ASSERT_NE (tf::takeEdit (s->getHandOff()), nullptr);

    // Double-click near the curve inserts a point on it.
    s->mouseDoubleClick (tf::mouseEvent (*s, { 120, 212 }));
    EXPECT_EQ (s->getPoints().size(), 4);
}

TEST (DrawingTools, SegmentMenuSwitchesTheMouseFlagAndTheSegmentIsDrawnDashed)
{
    Surface s;
    s->appendPoint ({ 100, 200 });
    s->appendPoint ({ 300, 200 });
    s->selectTool (PathDrawingSurface::SelectToolId);

    const auto ticked = [] (const juce::PopupMenu& menu)
    {
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                ids.push_back (it.getItem().itemID);
        return ids;
    };
    EXPECT_EQ (ticked (s->createSegmentMenu (1)), std::vector<int>{ 1 });

    // Only a right-click near the curve opens the menu.
    auto* modal = juce::ModalComponentManager::getInstance();
    s.click ({ 200, 204 });
    s.click ({ 200, 230 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (modal->getNumModalComponents(), 0);
    s.click ({ 200, 204 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (modal->getNumModalComponents(), 1);
    // The dismissed menu's result arrives as a posted message, and changes nothing.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (tf::pumpPostedMessages());
    EXPECT_EQ (s->getPoints().size(), 2);

    // A solid line: every pixel along it is ink.
    auto image = tf::paintedImage (*s);
    int inked = 0;
    for (int x = 150; x < 250; ++x)
        inked += isInk (image.getPixelAt (x, 200)) ? 1 : 0;
    EXPECT_EQ (inked, 100);

    s->applySegmentMenuResult (1, 0);
    EXPECT_TRUE (s->getPoints()[1]->mouseClicked);
    s->applySegmentMenuResult (5, 2);
    s->applySegmentMenuResult (1, 2);
    EXPECT_EQ (ticked (s->createSegmentMenu (1)), std::vector<int>{ 2 });
    const auto record = tf::takeEdit (s->getHandOff());
    ASSERT_NE (record, nullptr);
    EXPECT_FALSE (record->points[1].mouseClicked);

    // Dashed, 3 on and 6 off: well under the solid line's count (anti-aliased dash ends add a little).
    image = tf::paintedImage (*s);
    inked = 0;
    for (int x = 150; x < 250; ++x)
        inked += isInk (image.getPixelAt (x, 200)) ? 1 : 0;
    EXPECT_GT (inked, 20);
    EXPECT_LT (inked, 70);

    // Hovering the segment highlights it in orange and shows its handle.
    s->mouseMove (tf::mouseEvent (*s, { 200, 203 }, {}));
    EXPECT_EQ (s->getHoveredSegment(), 1);
    EXPECT_TRUE (s->getPoints()[1]->handle.isVisible());
    EXPECT_TRUE (tf::sameColour (tf::paintedImage (*s).getPixelAt (170, 200), colors::sidebarOrange, 40));
    s->mouseMove (tf::mouseEvent (*s, { 200, 260 }, {}));
    EXPECT_EQ (s->getHoveredSegment(), -1);
    EXPECT_FALSE (s->getPoints()[1]->handle.isVisible());
}

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

// The product's processor, prepared, whose hexagon engine plays the drawn path.
struct ProductPlugin : tf::PreparedProduct
{
    ProductPlugin() : PreparedProduct (rate, blockSize) {}

    void set (const juce::String& id, float value)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged && ranged->getParameterID() == id)
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
    }

    // Draw mode, a 10 s pass played once: 0.1 % of the path per block.
    std::vector<P> playDrawnPath()
    {
        set ("timelinedraw", 0.0f);
        set ("timelinesync", 0.0f);
        set ("timelinelengthValue", 10000.0f);
        set ("timelineloop", 0.0f);
        set ("timelineplay", 1.0f);
        std::vector<P> played;
        for (int b = 0; b < 1000; ++b)
        {
            process (1);
            played.push_back (engine().getMagnetPosition().position);
        }
        return played;
    }
};

// Stands in for the editor that holds the surface while the engine shares it.
struct EditorStandIn
{
    explicit EditorStandIn (ProductPlugin& plugin)
    {
        editor.setSize (side, side);
        editor.addAndMakeVisible (*s.surface);
        plugin.engine().setDrawingSurface (s.surface);
    }

    juce::Component editor;
    Surface s;
};

float nearestDistance (const std::vector<P>& played, P target)
{
    auto nearest = std::numeric_limits<float>::max();
    for (const auto p : played)
        nearest = juce::jmin (nearest, p.getDistanceFrom (target));
    return nearest;
}

P toNorm (P pixel)
{
    return (pixel - P (200, 200)) / unit;
}

const std::vector<P> drawnClicks{ { 100, 250 }, { 200, 120 }, { 320, 260 } };
} // namespace

TEST (DrawnPathEngine, DrawnPathPlaysAndComesBackFromASavedStateWhereItWasDrawn)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::MemoryBlock state;
    std::vector<P> drawnAnchors, drawnHandles;
    juce::ValueTree savedTree;
    {
        ProductPlugin plugin;
        EditorStandIn editor (plugin);
        editor.s->selectTool (PathDrawingSurface::AddToolId);
        for (const auto at : drawnClicks)
            editor.s.click (at);
        // Bend the last segment so its handle is not the straight midpoint.
        editor.s->selectTool (PathDrawingSurface::SelectToolId);
        dragPoint (editor.s->getPoints()[2]->handle, { 0, 40 });
        drawnAnchors = editor.s.anchors();
        for (int i = 0; i < 3; ++i)
            drawnHandles.push_back (editor.s.handle (i));

        plugin.process (1);
        ASSERT_TRUE (plugin.engine().hasDrawPath());
        const auto played = plugin.playDrawnPath();
        for (const auto at : drawnAnchors)
            EXPECT_LT (nearestDistance (played, toNorm (at)), 0.01f);
        // The curve passes through its handle halfway along the segment.
        EXPECT_LT (nearestDistance (played, toNorm (drawnHandles[2])), 0.01f);

        savedTree = plugin.engine().serializeDrawnPath();
        ASSERT_EQ (savedTree.getNumChildren(), 3);
        EXPECT_NEAR ((float)savedTree.getChild (2)["controly"], toNorm (drawnHandles[2]).y, 1e-5f);
        plugin.processor.getStateInformation (state);
    }

    ProductPlugin plugin;
    plugin.processor.setStateInformation (state.getData(), (int)state.getSize());
    plugin.process (1);
    EditorStandIn editor (plugin);

    ASSERT_EQ (editor.s->getPoints().size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        expectNear (editor.s.anchors()[(size_t)i], drawnAnchors[(size_t)i]);
        if (i > 0)
            expectNear (editor.s.handle (i), drawnHandles[(size_t)i]);
    }

    // Handed back unchanged: the engine saves what it loaded.
    plugin.process (1);
    EXPECT_TRUE (plugin.engine().serializeDrawnPath().isEquivalentTo (savedTree));

    // Drawn where it was drawn: ink on the segment's middle, none well off it.
    const auto image = tf::paintedImage (*editor.s.surface);
    const auto middle = (drawnAnchors[0] + drawnAnchors[1]) * 0.5f;
    EXPECT_TRUE (isInk (tf::mostOpaqueIn (image, juce::Rectangle<float> (5, 5).withCentre (middle).toNearestInt())));
    EXPECT_FALSE (isInk (tf::mostOpaqueIn (image, { 20, 20, 40, 40 })));
}

// A path loaded on the host's thread waits for the engine's timer to be shown. The user edits meanwhile, and the
// engine takes the first edit before the second is made: the tick that follows must not put the engine's copy (the
// first edit) back over the second, on the surface or in the engine.
TEST (DrawnPathEngine, AnEditMadeWhileAPushWaitsIsNeverOverwritten)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin plugin;
    EditorStandIn editor (plugin);
    plugin.process (1);

    juce::ValueTree loaded ("magnetDrawnPath");
    for (const auto at : { P (-0.5f, 0.5f), P (0.5f, 0.5f) })
        loaded.appendChild ({ "point", { { "pointx", at.x }, { "pointy", at.y }, { "controlx", 0.0 }, { "controly", 0.5 } } },
                            nullptr);
    std::thread host ([&] { plugin.engine().setNewDrawnPath (loaded); });
    host.join();
    plugin.process (1);

    editor.s->selectTool (PathDrawingSurface::AddToolId);
    editor.s.click (drawnClicks[0]);
    plugin.process (1);
    editor.s.click (drawnClicks[1]);
    plugin.engine().timerCallback();
    plugin.process (1);

    const std::vector<P> expected (drawnClicks.begin(), drawnClicks.begin() + 2);
    ASSERT_EQ (editor.s.anchors().size(), expected.size());
    const auto held = plugin.engine().serializeDrawnPath();
    ASSERT_EQ (held.getNumChildren(), (int)expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
    {
        expectNear (editor.s.anchors()[k], expected[k]);
        const auto child = held.getChild ((int)k);
        expectNear ({ (float)child["pointx"], (float)child["pointy"] }, toNorm (expected[k]), 1e-4f);
    }
}

TEST (DrawingSurfaceLifetime, SurfaceOutlivesItsEditorSafelyAndTheEngineKeepsPlaying)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin plugin;
    std::weak_ptr<PathDrawingSurface> kept;
    {
        EditorStandIn editor (plugin);
        kept = editor.s.surface;
        editor.s->selectTool (PathDrawingSurface::AddToolId);
        for (const auto at : drawnClicks)
            editor.s.click (at);
        EXPECT_TRUE (editor.s->isTicking());

        editor.s->selectTool (PathDrawingSurface::SelectToolId);
        editor.s->openSegmentMouseStateMenu (1.0f);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    }
    // The open menu went with the editor; its result, posted then, finds the surface out of the editor.
    ASSERT_TRUE (tf::pumpPostedMessages());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // The editor is gone; the engine's reference keeps the surface, which no longer ticks.
    auto surface = kept.lock();
    ASSERT_NE (surface, nullptr);
    EXPECT_EQ (surface->getParentComponent(), nullptr);
    EXPECT_FALSE (surface->isTicking());
    surface->repaint();
    (void)tf::paintedImage (*surface);
    surface.reset();

    const auto played = plugin.playDrawnPath();
    for (const auto at : drawnClicks)
        EXPECT_LT (nearestDistance (played, toNorm (at)), 0.01f);
}

namespace
{
// The longest path a state may hold: a spiral of curved steps inside the hexagon, every third segment unclicked.
juce::ValueTree longestDrawnPath()
{
    juce::ValueTree tree ("magnetDrawnPath");
    const auto count = DrawingSurface::InternalPath::maxPoints;
    for (int k = 0; k < count; ++k)
    {
        const auto angle = (float)k * 0.05f;
        const auto radius = 0.1f + 0.8f * (float)k / (float)count;
        juce::ValueTree point ("point");
        point.setProperty ("pointx", radius * std::cos (angle), nullptr);
        point.setProperty ("pointy", radius * std::sin (angle), nullptr);
        point.setProperty ("controlx", radius * std::cos (angle - 0.02f), nullptr);
        point.setProperty ("controly", radius * std::sin (angle - 0.02f) + 0.01f, nullptr);
        point.setProperty ("mouseClicked", k % 3 != 0, nullptr);
        tree.appendChild (point, nullptr);
    }
    return tree;
}
} // namespace

// A saved state holding the longest path opens in the editor at once, and the editor shows the very path the engine
// plays.
TEST (DrawnPathEditor, LongestPathOfAStateOpensWithinASecond)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::MemoryBlock state;
    {
        ProductPlugin saving;
        saving.engine().setNewDrawnPath (longestDrawnPath());
        saving.processor.getStateInformation (state);
    }

    ProductPlugin plugin;
    plugin.processor.setStateInformation (state.getData(), (int)state.getSize());
    plugin.process (1);
    const auto held = plugin.engine().serializeDrawnPath();
    ASSERT_EQ (held.getNumChildren(), DrawingSurface::InternalPath::maxPoints);
    SolvaneAudioProcessorEditor::installOn (plugin.processor);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.processor.createEditor());
    editor->addToDesktop (0);
    editor->setVisible (true);
    // The engine shows a new surface its path as the surface is registered: it is there once the editor exists.
    const auto& content = dynamic_cast<SolvaneAudioProcessorEditor&> (*editor).getContent();
    const auto& surface = *content.hexagon.getDrawingSurface();
    ASSERT_EQ (surface.getPoints().size(), held.getNumChildren());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);

    // Shown where the engine holds it: every anchor and handle, mapped back to the hexagon, and every flag.
    HexagonCoordinatesUtility coordinates;
    coordinates.setSize (content.hexagon.getLocalBounds());
    for (int k = 0; k < held.getNumChildren(); ++k)
    {
        const auto expected = held.getChild (k);
        const auto* point = surface.getPoints()[k];
        auto anchor = point->anchor.getPointPosition();
        auto handle = point->handle.getPointPosition();
        coordinates.scalePositionToNormOld (anchor);
        coordinates.scalePositionToNormOld (handle);
        ASSERT_NEAR (anchor.x, (float)expected["pointx"], 1e-5f) << k;
        ASSERT_NEAR (anchor.y, (float)expected["pointy"], 1e-5f) << k;
        if (k > 0)
        {
            ASSERT_NEAR (handle.x, (float)expected["controlx"], 1e-5f) << k;
            ASSERT_NEAR (handle.y, (float)expected["controly"], 1e-5f) << k;
        }
        ASSERT_EQ (point->mouseClicked, (bool)expected["mouseClicked"]) << k;
    }

    // Showing it changed nothing the engine holds.
    plugin.process (1);
    EXPECT_TRUE (plugin.engine().serializeDrawnPath().isEquivalentTo (held));
}

TEST (DrawingTools, SegmentMenuItemsShowTheirStateInColour)
{
    juce::ScopedJuceInitialiser_GUI gui;
    DrawableHolder icons;
    DrawPopUpMenuLnF lookAndFeel (&icons);
    EXPECT_EQ (lookAndFeel.getPopupMenuBorderSize(), 20);

    const auto textColourOf = [&] (bool ticked, bool highlighted)
    {
        juce::PopupMenu::Item item ("Mouse On");
        item.itemID = 1;
        item.isTicked = ticked;
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, 200, 40 }, highlighted, item, {});
        // The text starts 42 + 28 pixels in; the icon sits before it.
        return tf::mostOpaqueIn (image, { 70, 10, 80, 30 });
    };
    EXPECT_TRUE (tf::sameColour (textColourOf (true, false), colors::sidebarOrange, 40));
    EXPECT_TRUE (tf::sameColour (textColourOf (false, false), colors::mainControl, 40));
    EXPECT_LT (textColourOf (false, true).getAlpha(), 200);
}

TEST (DrawingTools, AddToolPreviewsTheNextPoint)
{
    Surface s;
    s->appendPoint ({ 100, 200 });
    s->appendPoint ({ 200, 200 });
    s->selectTool (PathDrawingSurface::AddToolId);

    // Off the curve: an orange square and a line from the path's end.
    s->drawNewPoint ({ 300, 300 });
    s->showPreview (true);
    auto image = tf::paintedImage (*s);
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (300, 300), colors::sidebarOrange, 20));
    EXPECT_TRUE (tf::sameColour (tf::mostOpaqueIn (image, { 248, 248, 4, 4 }), colors::sidebarOrange, 60));

    // On the curve: a dark disc on it.
    s->drawNewPointOnPath (50.0f);
    image = tf::paintedImage (*s);
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (150, 200), colors::sidebarAccent, 20));

    // Circle mode shows no preview; another tool hides it.
    s->getAddTool().setCircleMode (true);
    s->getAddTool().externalTimerCallback();
    EXPECT_FALSE (s->isPreviewVisible());
    s->showPreview (true);
    s->selectTool (PathDrawingSurface::SelectToolId);
    EXPECT_FALSE (s->isPreviewVisible());
}

TEST (DrawingSurfaceConcurrency, AudioThreadTakesWholeRecordsWhileTheEditorEditsAndFreesNone)
{
    Surface s;
    std::atomic<bool> done{ false };
    std::atomic<int> broken{ 0 };
    std::atomic<size_t> lastTakenSize{ 0 };
    std::atomic<std::int64_t> freed{ 0 };
    // Owned by the "audio thread" as the engine owns its current record.
    std::unique_ptr<DrawingSurface::InternalPath> current;
    std::uint64_t generation = 0;

    std::thread audio (
        [&]
        {
            const tf::AllocationCounter counter;
            while (!done)
                if (s->getHandOff().takeIfNewer (current, generation))
                {
                    // A whole record: one point per anchor, distances rising.
                    for (size_t k = 1; k < current->points.size(); ++k)
                        if (current->points[k].distanceFromStart < current->points[k - 1].distanceFromStart)
                            ++broken;
                    lastTakenSize = current->points.size();
                }
            freed = counter.getDeallocationCount();
        });

    for (int i = 0; i < 200; ++i)
        s->appendPoint ({ 60.0f + (float)(i % 280), 60.0f + (float)((i * 37) % 280) });

    // The edits may all be made before that thread first runs: it is given the time to take the last one.
    EXPECT_TRUE (tf::pumpUntil ([&] { return lastTakenSize.load() == 200; }));
    done = true;
    audio.join();

    EXPECT_EQ (broken.load(), 0);
    EXPECT_EQ (freed.load(), 0);
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (current->points.size(), 200u);
}
