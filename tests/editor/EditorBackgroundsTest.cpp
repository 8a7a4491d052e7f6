/*
 * Each test opens a fresh editor through EditorHarness and reads pixels from the images its
 * content component holds. Where the stacking of layers matters, the content is also painted as a
 * whole into an image, so a layer can be right on its own and still fail in the composite. Colours
 * that blending may round are compared through distance with a small tolerance, flat ones exactly.
 */
#include "EditorHarness.h"
#include "editor/lookandfeel/Colors.h"

#include <gtest/gtest.h>

// The backgrounds, probed pixel by pixel: the base and its two washes, the advanced panel's card and its shadow, and
// the whitening of the blob in draw mode.
namespace
{
juce::Image paint (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    // Children are painted too; true makes the component's own alpha level be ignored, so the
    // probes see its full colours.
    component.paintEntireComponent (g, true);
    return image;
}

int distance (juce::Colour a, juce::Colour b)
{
    // The largest difference of the four channels, not their sum, so a tolerance of 2 allows each
    // channel to be off by 2. The 8-bit channels promote to int before subtracting, so the
    // differences can be negative.
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}

// The base colour under both washes, each a linear gradient between the bottom-left and the top-right corner turned
// by 0.2628466 rad about the origin, as a reference to probe against.
juce::Colour expectedBackground (juce::Point<float> pixel, float width, float height)
{
    const auto from = juce::Point<float> (0.0f, height).rotatedAboutOrigin (0.2628466f);
    const auto to = juce::Point<float> (width, 0.0f).rotatedAboutOrigin (0.2628466f);
    const auto axis = to - from;
    // The turned axis no longer passes through the centre: at 800 by 800 the pixel centre (400.5,
    // 400.5) gets t of about 0.63. At (797.5, 2.5) the quotient is about 1.11, so the clamp is
    // needed to hold the end colour.
    const auto t = juce::jlimit (0.0f, 1.0f, (pixel - from).getDotProduct (axis) / axis.getDotProduct (axis));

    auto colour = juce::Colour (0xfffffcfa);
    const std::pair<juce::uint32, juce::uint32> washes[] = { { 0x17FF5387, 0x00FF8786 }, { 0x0EFFC08D, 0x1FFFBA83 } };
    for (const auto& [start, end] : washes)
        colour = colour.overlaidWith (juce::Colour (start).interpolatedWith (juce::Colour (end), t));
    return colour;
}
} // namespace

TEST (EditorBackgrounds, BaseAndWashesCoverTheWholeWindow)
{
    EditorHarness harness;
    auto editor = harness.open();
    const auto& background = editor->getContent().background;
    ASSERT_EQ (background.getBounds(), juce::Rectangle<int> (0, 0, 800, 800));

    for (const auto pixel : { juce::Point<int> (2, 797), juce::Point<int> (797, 2), juce::Point<int> (400, 400),
                              juce::Point<int> (2, 2), juce::Point<int> (797, 797), juce::Point<int> (120, 600) })
    {
        SCOPED_TRACE (pixel.toString());
        const auto colour = background.getPixelAt (pixel.x, pixel.y);
        EXPECT_EQ (colour.getAlpha(), 255);
        // The half pixel moves the probe to the pixel's centre.
        EXPECT_LE (distance (colour, expectedBackground (pixel.toFloat() + juce::Point<float> (0.5f, 0.5f), 800.0f,
                                                         800.0f)),
                   2);
    }
    // Pinker towards the bottom-left.
    EXPECT_LT (background.getPixelAt (2, 797).getGreen() + 5, background.getPixelAt (797, 2).getGreen());
}

TEST (EditorBackgrounds, CardOfTheOpenPanelCastsItsShadowIntoTheMainArea)
{
    EditorHarness harness;
    harness.storePage ("audioPanel", true);
    auto editor = harness.open();
    auto& content = editor->getContent();
    // 497 more than the 800 of the closed window, so probes at x 790 lie in the main area and
    // those at 805 and 1000 in the panel.
    ASSERT_EQ (content.getWidth(), 1297);

    const auto& overBlob = content.overBlob;
    EXPECT_EQ (overBlob.getPixelAt (1000, 400).getARGB(), colors::white.getARGB());
    EXPECT_EQ (overBlob.getPixelAt (805, 16).getARGB(), colors::white.getARGB());
    EXPECT_GT (overBlob.getPixelAt (790, 400).getAlpha(), 0);
    EXPECT_GT (overBlob.getPixelAt (1000, 795).getAlpha(), 0);
    EXPECT_EQ (overBlob.getPixelAt (400, 400).getAlpha(), 0);
    EXPECT_EQ (content.overBlobClosed.getPixelAt (790, 400).getAlpha(), 0);

    // As the window shows it: the card in the panel, the shadow over the main area's background.
    const auto window = paint (content);
    EXPECT_LE (distance (window.getPixelAt (1000, 400), colors::white), 1);
    // Rounding may shift a channel by 1, as the next check allows, so a difference of 2 is the
    // least that shows the shadow.
    EXPECT_GE (distance (window.getPixelAt (790, 400), content.background.getPixelAt (790, 400)), 2);
    EXPECT_LE (distance (window.getPixelAt (300, 400), content.background.getPixelAt (300, 400)), 1);
}

TEST (EditorBackgrounds, DrawModeWhitensTheBlob)
{
    EditorHarness harness;
    auto editor = harness.open();
    auto& content = editor->getContent();
    const auto before = paint (content).getPixelAt (400, 400);

    content.drawActive = true;
    content.makeBackgrounds();
    EXPECT_LE (distance (content.overBlob.getPixelAt (400, 400), juce::Colour (0x80FFFFFF)), 2);
    const auto after = paint (content).getPixelAt (400, 400);
    // Red is left out: the base and both washes have it at 255, with no room to rise.
    EXPECT_GT (after.getGreen(), before.getGreen());
    EXPECT_GT (after.getBlue(), before.getBlue());
}

TEST (EditorBackgrounds, EmptyBoundsLeaveTheImagesAsTheyWere)
{
    EditorHarness harness;
    auto editor = harness.open();
    auto& content = editor->getContent();
    content.setBounds (0, 0, 0, 0);
    EXPECT_EQ (content.background.getBounds(), juce::Rectangle<int> (0, 0, 800, 800));
    EXPECT_EQ (content.overBlob.getBounds(), juce::Rectangle<int> (0, 0, 800, 800));
}
