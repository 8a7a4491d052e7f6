#include "editor/hexagon/HexagonCoordinatesUtility.h"
#include "editor/hexagon/MagnetSurface.h"
#include "editor/shell/EngineLink.h"
#include "engine/PluginProcessor.h"
#include "support/ImageProbes.h"
#include "support/PreparedProduct.h"
#include "support/RepaintCounter.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The product's processor, prepared, whose hexagon engine the surface drives.
struct ProductPlugin : tf::PreparedProduct
{
    ProductPlugin()
        : PreparedProduct (rate, blockSize)
    {
    }

    EngineLink link{ processor };

    float channel (int axis) const
    {
        return processor.valueTreeState.getParameter ("Channel " + juce::String (axis))->getValue();
    }

    // Section prefixes vary: the parameter whose ID ends with the name.
    juce::RangedAudioParameter* parameter (const juce::String& name) const
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                ranged && ranged->getParameterID().endsWith (name))
                return ranged;
        return nullptr;
    }
};

std::shared_ptr<HexagonCoordinatesUtility> coordinatesFor (juce::Rectangle<int> bounds)
{
    auto coordinates = std::make_shared<HexagonCoordinatesUtility>();
    coordinates->setSize (bounds);
    return coordinates;
}
} // namespace

TEST (HexagonCoordinates, PixelsToHexagonSpaceAndBack)
{
    struct Case
    {
        juce::Rectangle<int> bounds;
        juce::Rectangle<int> square;
        juce::Point<float> pixel, normalised;
    };
    const Case cases[] = {
        { { 0, 0, 800, 800 }, { 120, 120, 560, 560 }, { 400, 400 }, { 0.0f, 0.0f } },
        { { 0, 0, 800, 800 }, { 120, 120, 560, 560 }, { 680, 400 }, { 1.0f, 0.0f } },
        { { 0, 0, 800, 800 }, { 120, 120, 560, 560 }, { 120, 120 }, { -1.0f, -1.0f } },
        { { 0, 0, 800, 800 }, { 120, 120, 560, 560 }, { 0, 400 }, { -1.4285714f, 0.0f } },
        { { 0, 0, 800, 800 }, { 120, 120, 560, 560 }, { 900, -100 }, { 1.7857143f, -1.7857143f } },
        { { 0, 0, 800, 600 }, { 120, 20, 560, 560 }, { 400, 580 }, { 0.0f, 1.0f } },
        { { 0, 0, 301, 301 }, { 45, 45, 210, 210 }, { 150, 255 }, { 0.0f, 1.0f } },
    };
    for (const auto& c : cases)
    {
        HexagonCoordinatesUtility coordinates;
        coordinates.setSize (c.bounds);
        EXPECT_EQ (coordinates.getSolvaneBounds(), c.square) << c.bounds.toString();

        auto direct = c.pixel, transformed = c.pixel;
        coordinates.scalePositionToNormOld (direct);
        coordinates.scalePositionToNorm (transformed);
        EXPECT_NEAR (direct.x, c.normalised.x, 1e-5f) << c.pixel.toString();
        EXPECT_NEAR (direct.y, c.normalised.y, 1e-5f) << c.pixel.toString();
        EXPECT_NEAR (transformed.x, direct.x, 1e-5f);
        EXPECT_NEAR (transformed.y, direct.y, 1e-5f);

        auto back = direct, backTransformed = direct;
        coordinates.scalePositionFromNormOld (back);
        coordinates.scalePositionFromNorm (backTransformed);
        EXPECT_NEAR (back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR (back.y, c.pixel.y, 1e-3f);
        EXPECT_NEAR (backTransformed.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR (backTransformed.y, c.pixel.y, 1e-3f);
    }

    // Before the first layout nothing is scaled, and nothing divides by the empty square.
    HexagonCoordinatesUtility unset;
    juce::Point<float> p (3.0f, 4.0f);
    unset.scalePositionToNormOld (p);
    EXPECT_EQ (p, juce::Point<float> (3.0f, 4.0f));
}

TEST (HexagonMagnetSurface, FieldRingsFollowStrengthAndRange)
{
    struct Case
    {
        float range, strength;
        int count;
        float step;
        std::vector<float> alphas;
    };
    const Case cases[] = {
        { 0.3f, 0.8f, 8, 3.8f, { 0.85f, 0.45f, 0.40f, 0.35f, 0.30f, 0.25f, 0.20f, 0.15f } },
        { 0.0f, 0.0f, 1, 2.0f, { 0.25f } },
        { 1.0f, 1.0f, 10, 8.0f, { 1.0f, 0.45f, 0.40f, 0.35f, 0.30f, 0.25f, 0.20f, 0.15f, 0.10f, 0.05f } },
        { 0.5f, 0.25f, 3, 5.0f, { 0.4375f, 0.3875f, 0.3375f } },
    };
    for (const auto& c : cases)
    {
        const auto rings = MagnetSurface::getFieldRings (c.range, c.strength);
        ASSERT_EQ (rings.count, c.count) << c.strength;
        EXPECT_NEAR (rings.diameterStep, c.step, 1e-5f);
        for (size_t i = 0; i < c.alphas.size(); ++i)
            EXPECT_NEAR (rings.alphas[i], c.alphas[i], 1e-5f) << c.strength << " ring " << i;
    }
}

TEST (HexagonMagnetSurface, PointerDrivesTheEngineMagnetAndTheChannels)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin plugin;
    const auto coordinates = coordinatesFor ({ 0, 0, 800, 800 });
    {
        MagnetSurface surface (plugin.link, coordinates);
        surface.setBounds (0, 0, 800, 800);

        // Not taking the mouse: nothing reaches the engine.
        surface.mouseDown (tf::mouseEvent (surface, { 680.0f, 400.0f }));
        plugin.process (4);
        EXPECT_EQ (plugin.engine().getMagnetPosition().position, juce::Point<float>());

        // A drag to the right corner (axis 2) with the constant magnet: the magnet goes there and the axis rises
        // above the others.
        surface.setMouseEnabled (true);
        tf::dragComponent (surface, { 400.0f, 400.0f }, { 680.0f, 400.0f });
        plugin.process (400);
        const auto magnet = plugin.engine().getMagnetPosition();
        EXPECT_NEAR (magnet.position.x, 1.0f, 1e-5f);
        EXPECT_NEAR (magnet.position.y, 0.0f, 1e-5f);
        EXPECT_TRUE (magnet.on);
        for (int axis = 0; axis < 6; ++axis)
        {
            if (axis != 2)
            {
                EXPECT_GT (plugin.channel (2), plugin.channel (axis) + 0.2f) << axis;
            }
        }

        // Outside the component still goes to the engine, which then lets the magnet go.
        surface.mouseMove (tf::mouseEvent (surface, { 1000.0f, 400.0f }, {}));
        plugin.process (2);
        EXPECT_GT (plugin.engine().getMagnetPosition().position.x, 1.4285715f);
        EXPECT_FALSE (plugin.engine().getMagnetPosition().on);

        // Held button: the engine must see it released once the surface goes (checked below through clickOnMagnet).
        plugin.engine().setMouseState (true);
    }
    auto* constant = plugin.parameter ("constantMagnet");
    auto* clickOn = plugin.parameter ("clickOnMagnet");
    ASSERT_TRUE (constant != nullptr && clickOn != nullptr);
    constant->setValueNotifyingHost (0.0f);
    clickOn->setValueNotifyingHost (1.0f);
    plugin.engine().setMousePosition ({ 0.5f, 0.0f });
    plugin.process (2);
    EXPECT_FALSE (plugin.engine().getMagnetPosition().on);
}

TEST (HexagonMagnetSurface, RecordedPathIsDrawnWhereItWasRecorded)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin plugin;
    const auto coordinates = coordinatesFor ({ 0, 0, 200, 200 });
    MagnetSurface surface (plugin.link, coordinates);
    surface.setBounds (0, 0, 200, 200);
    surface.displayPath (true);

    // No recording: nothing drawn, both edges off screen.
    auto image = tf::paintedImage (surface);
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds()).isEmpty());
    EXPECT_EQ (surface.getStartPoint(), MagnetSurface::offscreenPoint);
    EXPECT_EQ (surface.getEndPoint(), MagnetSurface::offscreenPoint);

    // Square (30, 30, 140, 140): (-0.5, -0.5) is pixel (65, 65), (0.5, -0.5) is (135, 65), (0.5, 0.5) is (135, 135).
    juce::ValueTree tree ("magnetPath");
    tree.setProperty ("sampleRate", rate, nullptr);
    const juce::Point<float> points[] = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f } };
    for (size_t i = 0; i < std::size (points); ++i)
        tree.appendChild (juce::ValueTree ("point", { { "x", points[i].x },
                                                      { "y", points[i].y },
                                                      { "samplePosition", (int)i * 1000 },
                                                      { "distanceFromStart", (float)i },
                                                      { "mouseClicked", true } }),
                          nullptr);
    plugin.engine().setNewRecordedPath (tree);
    plugin.process (2);

    image = tf::paintedImage (surface);
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (65, 65), juce::Colour (0xfffef0ec), 12));
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (135, 135), juce::Colour (0xfffef0ec), 12));
    // The edge squares' orange outline, then the black stroke along the path.
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (70, 60), juce::Colour (0xFFEF6E6E), 40));
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (100, 65), juce::Colours::black, 12));
    EXPECT_TRUE (tf::sameColour (image.getPixelAt (135, 100), juce::Colours::black, 12));
    // Nowhere near the path.
    EXPECT_EQ (image.getPixelAt (65, 135).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0);

    // Hidden paths are not drawn.
    surface.displayPath (false);
    image = tf::paintedImage (surface);
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds()).isEmpty());
}

TEST (HexagonMagnetSurface, MagnetIsDrawnWhereTheEngineSaysUnlessBypassed)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin plugin;
    MagnetSurface surface (plugin.link, coordinatesFor ({ 0, 0, 200, 200 }));
    surface.setBounds (0, 0, 200, 200);
    surface.setMouseEnabled (true);
    surface.setShouldDisplayCursor (true);

    // The engine's magnet at (0.5, 0): pixel (135, 100). The outer field ring has the radius 200 x 0.3 x 0.66.
    plugin.engine().setMousePosition ({ 0.5f, 0.0f });
    plugin.process (2);
    ASSERT_TRUE (plugin.engine().getMagnetPosition().on);
    surface.timerCallback();
    const juce::Rectangle<int> cursorArea (123, 88, 24, 24);
    const juce::Rectangle<int> ringArea (135 + 38, 98, 3, 4);

    auto image = tf::paintedImage (surface);
    EXPECT_FALSE (tf::inkBounds (image, cursorArea).isEmpty());
    EXPECT_FALSE (tf::inkBounds (image, ringArea, 60).isEmpty());
    EXPECT_TRUE (tf::inkBounds (image, { 20, 20, 40, 40 }, 0).isEmpty());

    // Bypassed: neither cursor nor field; the standard pointer shows.
    surface.setBypassed (true);
    image = tf::paintedImage (surface);
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds(), 0).isEmpty());
    EXPECT_EQ (surface.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Not bypassed and not taking the mouse, with no path playing: nothing of the magnet either.
    surface.setBypassed (false);
    EXPECT_EQ (surface.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));
    surface.setMouseEnabled (false);
    image = tf::paintedImage (surface);
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds(), 0).isEmpty());
}

// A moving magnet repaints only where it was drawn and where it is now: everything that changes lies there. (Each
// repaint costs the editor's frame its painting; the hexagon's controls under the surface are not painted again.)
TEST (HexagonMagnetSurface, MovingMagnetRepaintsWhereItWasAndIs)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin plugin;
    const juce::Rectangle<int> bounds (0, 0, 200, 200);
    // One surface records its repaints; another, reading the same engine, shows the pixels.
    MagnetSurface watched (plugin.link, coordinatesFor (bounds));
    MagnetSurface shown (plugin.link, coordinatesFor (bounds));
    for (auto* surface : { &watched, &shown })
    {
        surface->setBounds (bounds);
        surface->setVisible (true);
        surface->setMouseEnabled (true);
        surface->setShouldDisplayCursor (true);
    }
    const auto repaints = tf::RepaintCounter::installOn (watched);

    const auto moveTo = [&] (juce::Point<float> position)
    {
        plugin.engine().setMousePosition (position);
        plugin.process (2);
        *repaints = {};
        watched.timerCallback();
        shown.timerCallback();
    };
    moveTo ({ 0.5f, 0.0f }); // the first move repaints everything
    EXPECT_TRUE (repaints->whole || repaints->area.contains (bounds));
    auto before = tf::paintedImage (shown);

    for (const auto position : { juce::Point<float> (0.3f, 0.2f), juce::Point<float> (-0.4f, -0.1f) })
    {
        moveTo (position);
        const auto after = tf::paintedImage (shown);
        ASSERT_EQ (repaints->count, 1);
        ASSERT_FALSE (repaints->whole);
        EXPECT_LT (repaints->area.getWidth() * repaints->area.getHeight(), bounds.getWidth() * bounds.getHeight());
        int changed = 0;
        for (int y = 0; y < bounds.getHeight(); ++y)
            for (int x = 0; x < bounds.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                {
                    ++changed;
                    ASSERT_TRUE (repaints->area.contains (x, y)) << x << ", " << y;
                }
        EXPECT_GT (changed, 100);
        before = after;
    }

    // Until its next tick the surface draws the magnet where the last one saw it, inside what that tick repainted,
    // however far the engine's magnet has gone since.
    plugin.engine().setMousePosition ({ 0.6f, 0.3f });
    plugin.process (2);
    const auto untilTheTick = tf::paintedImage (shown);
    int moved = 0;
    for (int y = 0; y < bounds.getHeight(); ++y)
        for (int x = 0; x < bounds.getWidth(); ++x)
            moved += untilTheTick.getPixelAt (x, y) != before.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (moved, 0);

    // With the recorded path shown, the path's drawing follows the playback: the whole surface.
    watched.displayPath (true);
    moveTo ({ 0.1f, 0.1f });
    EXPECT_TRUE (repaints->whole || repaints->area.contains (bounds));
}
