/*
 * Checks the help bar from two sides: what it paints, by probing rendered images for ink, and
 * which text it holds as the mouse moves between components. The bar's mouse and timer callbacks
 * are called directly with made-up events, so each step happens in a fixed order without a message
 * loop. A component supplies its own text by implementing HelpEmitter; over one that does not, the
 * bar falls back to its default text.
 */
#include "editor/shell/HelpText.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/shell/HelpEmitter.h"
#include "support/ImageProbes.h"

#include <gtest/gtest.h>

namespace
{
struct Emitter : juce::Component, HelpEmitter
{
    juce::String getHelpText() override { return "Drags the cursor"; }
};

// Names the component as both the event's target and its originator, so the bar takes it as
// hovered although the real pointer is elsewhere.
juce::MouseEvent moveOver (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             {},
             {},
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             {},
             now,
             1,
             false };
}

bool isLabelGrey (juce::Colour c)
{
    // Red must lie within 29 of 0x69 (105), so 76 to 134, and blue within 9 of red; the alpha
    // limit rejects faint edge pixels.
    return c.getAlpha() > 150 && std::abs (c.getRed() - 0x69) < 30 && std::abs (c.getRed() - c.getBlue()) < 10;
}
} // namespace

TEST (HelpText, ShowsTheIconThenTheDefaultText)
{
    HelpText bar;
    bar.setSize (240, 24);
    auto image = tf::paintedImage (bar);
    EXPECT_TRUE (tf::inkBounds (image, { 24, 0, 216, 24 }).isEmpty()); // no text yet
    const auto icon = tf::inkBounds (image, { 0, 0, 24, 24 });
    EXPECT_FALSE (icon.isEmpty());

    bar.setDefaultText ("Hover a control to read about it");
    image = tf::paintedImage (bar);
    EXPECT_EQ (bar.getCurrentText(), "Hover a control to read about it");
    const auto text = tf::inkBounds (image, { 24, 0, 216, 24 });
    // Text begins where the 24-pixel icon box ends; the tolerance allows for the first glyph's
    // side bearing.
    EXPECT_NEAR (text.getX(), 24, 3);
    EXPECT_TRUE (isLabelGrey (tf::mostOpaqueIn (image, text)));

    // At scale 1.5 the icon box is 36 wide (the 24-pixel-high icon centred in it) and the text 1.5 times as tall.
    bar.setScaleFactor (1.5f);
    const auto scaled = tf::paintedImage (bar);
    EXPECT_NEAR (tf::inkBounds (scaled, { 0, 0, 36, 24 }).getCentreX(), 18, 1);
    const auto scaledText = tf::inkBounds (scaled, { 36, 0, 204, 24 });
    EXPECT_NEAR (scaledText.getX(), 36, 3);
    EXPECT_GT (scaledText.getHeight(), text.getHeight());
}

TEST (HelpText, FollowsTheEmitterUnderTheMouse)
{
    HelpText bar;
    bar.setDefaultText ("Default");
    Emitter emitter;
    juce::Component plain;

    bar.mouseMove (moveOver (emitter));
    EXPECT_EQ (bar.getCurrentText(), "Drags the cursor");
    bar.mouseMove (moveOver (plain));
    EXPECT_EQ (bar.getCurrentText(), "Default");

    // The mouse is over nothing here, so a remembered emitter has been left: the default returns.
    bar.mouseMove (moveOver (emitter));
    bar.timerCallback();
    EXPECT_EQ (bar.getCurrentText(), "Default");
}

TEST (HelpTextLifetime, EmitterDeletedFirstIsForgotten)
{
    HelpText bar;
    bar.setDefaultText ("Default");
    auto emitter = std::make_unique<Emitter>();
    bar.mouseMove (moveOver (*emitter));
    // Deleted after the bar has seen it but before the tick, the moment a stale pointer would be
    // used.
    emitter.reset();
    bar.timerCallback(); // must not touch the deleted emitter
    bar.stopTimer();
    // Unlike an emitter that is alive but left, a deleted one does not bring the default back.
    EXPECT_EQ (bar.getCurrentText(), "Drags the cursor"); // no emitter and nothing under the mouse: unchanged
}
