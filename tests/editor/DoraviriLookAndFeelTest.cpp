/*
 * Draws buttons and titles into transparent images and judges the look-and-feel by the pixels: the
 * colour and opacity at chosen points and the bounding box of what was inked. Most tests call the
 * drawing methods directly with the hover and press flags as arguments, while the toggle and
 * enabled states, the name and the component properties come from the button. Properties select
 * the style, so most tests are tables of property sets with the result expected for each. The
 * fixture supplies icons of one solid colour each, which lets a single pixel tell which was used.
 * The probe coordinates follow from the layout's sizes and move with them.
 */
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "afw_gui/ButtonText.h"
#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"
#include "support/ImageProbes.h"

#include <gtest/gtest.h>

#include <map>

using tf::inkBounds;
using tf::mostOpaqueIn;
using tf::sameColour;

namespace
{
using Properties = std::map<juce::String, juce::var>;

// A look-and-feel over a small icon table of its own: solid 10 x 10 squares, one colour per index, so a probe tells
// which icon was drawn and where.
class DoraviriLookAndFeelFixture : public ::testing::Test
{
protected:
    // Each value is at once the icon's index in the holder and its place in colourOf, and it is
    // what the tests store in the Drawable properties. New icons go before iconCount.
    enum Icon
    {
        red,
        green,
        blue,
        yellow,
        cyan,
        iconCount
    };

    // The order must match the enum. The "green" icon is lime, which in JUCE is the pure
    // 0xff00ff00; Colours::green is darker.
    static juce::Colour colourOf (int icon)
    {
        const juce::Colour colours[] = { juce::Colours::red, juce::Colours::lime, juce::Colours::blue,
                                         juce::Colours::yellow, juce::Colours::cyan };
        return colours[icon];
    }

    DoraviriLookAndFeelFixture()
    {
        // Drops whatever the holder brought along, so that index i is exactly the square added in
        // round i.
        holder.drawables.clear();
        for (int i = 0; i < iconCount; ++i)
        {
            auto square = std::make_unique<juce::DrawableRectangle>();
            square->setRectangle (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f));
            square->setFill (colourOf (i));
            // release() gives up the pointer, so from here the table is responsible for the
            // square.
            holder.drawables.add (square.release());
        }
    }

    // Adds to the properties already there and removes none. A button reused for another case
    // would keep the old ones, which is why the tables with property sets build a new button for
    // each case.
    static void setProperties (juce::Component& component, const Properties& properties)
    {
        for (const auto& [name, value] : properties)
            component.getProperties().set (juce::Identifier (name), value);
    }

    // The image starts out cleared, so any opacity found later was drawn by this call. Hover and
    // press are passed on as given; the button's own mouse state plays no part here.
    juce::Image paintToggle (juce::ToggleButton& button, bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        lookAndFeel.drawToggleButton (g, button, highlighted, down);
        return image;
    }

    // Must stay before lookAndFeel, which receives its address on construction and is destroyed
    // first.
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel{ &holder };
};

// Leaves room for a trace of antialiasing: below 8 of 255, about 3 percent, counts as nothing
// drawn.
bool isTransparent (juce::Colour colour)
{
    return colour.getAlpha() < 8;
}
} // namespace

TEST (DoraviriLookAndFeel, ColourTableIsExact)
{
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel (&holder);
    // Alphas as juce::Colour::withAlpha rounds them: 0.3 is 0x4c, 0.4 0x66, 0.5 0x80, 0.65 0xa6.
    const std::pair<int, juce::uint32> table[] = {
        { 0x1000281, 0xff857a71 }, { 0x1000b00, 0xfffffaf9 }, { 0x1000c00, 0x33000000 }, { 0x1000a00, 0xff857a71 },
        { 0x1000e00, 0xff857a71 }, { 0x1000700, 0x00000000 }, { 0x1000600, 0xff857a71 }, { 0x1000900, 0xffffffff },
        { 0x1000800, 0xffef6e6e }, { 0x1001200, 0xffd3d3d3 }, { 0x1001300, 0xffef6e6e }, { 0x1001311, 0xffef6e6e },
        { 0x1001312, 0x4c857a71 }, { 0x1000100, 0x80d3d3d3 }, { 0x1000103, 0xff000000 }, { 0x1000102, 0xff000000 },
        { 0x1006502, 0xffef6e6e }, { 0x1006503, 0xfff0f0f0 }, { 0x1006501, 0xffffffff }, { 0x1004011, 0x00000000 },
        { 0x1004012, 0x00000000 }, { 0x1002800, 0x00000000 }, { 0x1000300, 0x00000000 }, { 0x1000400, 0x66857a71 },
        { 0x1000401, 0x00000000 }, { 0x1000201, 0xff857a71 }, { 0x1000202, 0xff857a71 }, { 0x1000204, 0xa6857a71 },
        { 0x1000af0, 0xfffffaf9 }, { 0x1000af1, 0x33000000 }, { 0x1001c10, 0x33000000 }, { 0x1001c00, 0xff857a71 },
        { 0x1001b00, 0xfffffaf9 },
    };
    // Compares the whole ARGB word, so the opacity has to match to the bit as well. A failure
    // prints the ID in hex, as the table writes it.
    for (const auto& [id, argb] : table)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), argb) << std::hex << id;
}

TEST (DoraviriLookAndFeel, TitleStripTakesItsHeightFromTheBottom)
{
    juce::Component component;
    component.setName ("Drive");
    struct Case
    {
        juce::Rectangle<int> area;
        bool small;
        juce::Rectangle<int> left;
    };
    // The strip is 16 pixels high, or 11 when small: 40 - 16 = 24 and 40 - 11 = 29 rows are left.
    // An area of 9 rows is less than a small strip, so the strip takes all of it and the remaining
    // height is 0, not negative.
    const Case cases[] = {
        { { 0, 0, 60, 40 }, false, { 0, 0, 60, 24 } },
        { { 5, 10, 60, 40 }, true, { 5, 10, 60, 29 } },
        { { 0, 0, 60, 9 }, true, { 0, 0, 60, 0 } },
    };
    for (const auto& c : cases)
    {
        // Larger than any of the areas, which end at x 65 and y 50 at most, so ink that strays
        // outside the area is seen too.
        juce::Image image (juce::Image::ARGB, 70, 60, true);
        juce::Graphics g (image);
        auto area = c.area;
        // Shortens area in place; the caller goes on drawing in what is left.
        DoraviriLookAndFeel::drawComponentTitleExternal (g, &component, area, {}, c.small);
        EXPECT_EQ (area, c.left);
        // The name is centred in the strip, and nothing is drawn above it.
        const auto strip = c.area.withTop (c.left.getBottom());
        // Searched over the whole image, so a stray pixel anywhere widens the box and fails the
        // containment check.
        const auto ink = inkBounds (image, image.getBounds());
        // Leaves out the squeezed third case, where the strip is lower than the text's normal
        // room.
        if (strip.getHeight() > 0 && c.left.getHeight() > 0)
        {
            EXPECT_TRUE (strip.contains (ink)) << ink.toString();
            EXPECT_NEAR (ink.getCentreX(), strip.getCentreX(), 2);
        }
    }
}

// Icons: Default red, On green, Hover blue, OnHover yellow, Disabled cyan; the probe is the button's centre.
TEST_F (DoraviriLookAndFeelFixture, DrawableToggleChoosesItsIcon)
{
    struct Case
    {
        const char* what;
        bool on, enabled, highlighted, down;
        Properties properties;
        int expected; // -1: nothing drawn
    };
    // One colour per role, so the colour found names the property that was used.
    const Properties all{ { "DrawableDefault", red },
                          { "DrawableOn", green },
                          { "DrawableHover", blue },
                          { "DrawableOnHover", yellow },
                          { "DrawableDisabled", cyan } };
    const Properties noOnHover{ { "DrawableDefault", red }, { "DrawableOn", green }, { "DrawableHover", blue } };
    // A press shows the state that the click will lead to. While on and hovered, the search goes
    // OnHover, Hover, On, Default, as the cases with fewer properties show. Disabled beats hover.
    // Index 50 lies outside the five icons: it draws nothing when it is needed, and does no harm
    // while another icon is chosen.
    const Case cases[] = {
        { "off at rest", false, true, false, false, all, red },
        { "off hovered", false, true, true, false, all, blue },
        { "off pressed previews on", false, true, true, true, all, green },
        { "on at rest", true, true, false, false, all, green },
        { "on hovered", true, true, true, false, all, yellow },
        { "on pressed previews off", true, true, true, true, all, red },
        { "on hovered without OnHover", true, true, true, false, noOnHover, blue },
        { "on hovered with On only",
          true,
          true,
          true,
          false,
          { { "DrawableDefault", red }, { "DrawableOn", green } },
          green },
        { "on without On", true, true, false, false, { { "DrawableDefault", red } }, red },
        { "disabled with its icon", true, false, true, false, all, cyan },
        { "disabled without its icon", true, false, false, false, noOnHover, green },
        { "default beyond the table, on",
          true,
          true,
          false,
          false,
          { { "DrawableDefault", 50 }, { "DrawableOn", 1 } },
          green },
        { "default beyond the table, off",
          false,
          true,
          false,
          false,
          { { "DrawableDefault", 50 }, { "DrawableOn", 1 } },
          -1 },
    };
    for (const auto& c : cases)
    {
        juce::ToggleButton button;
        button.setSize (30, 30);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        setProperties (button, c.properties);
        // A centred 10 x 10 icon covers pixels 10 to 19 of the 30 x 30 button, so (15, 15) lies
        // well inside it.
        const auto centre = paintToggle (button, c.highlighted, c.down).getPixelAt (15, 15);
        if (c.expected < 0)
            EXPECT_TRUE (isTransparent (centre)) << c.what;
        else
            EXPECT_TRUE (sameColour (centre, colourOf (c.expected))) << c.what << ": " << centre.toDisplayString (true);
    }
}

TEST_F (DoraviriLookAndFeelFixture, DrawableToggleBoxScaleAndPlacement)
{
    struct Case
    {
        const char* what;
        Properties properties;
        juce::Rectangle<int> ink; // where the 10 x 10 icon lands in the 30 x 30 button
    };
    // The box is centred, so its origin is half the space left over: (30 - 6) / 2 = 12. Scaling
    // comes before centring: 16 x 0.5 = 8, and (30 - 8) / 2 = 11. Without a Placement the icon may
    // shrink into its box but not grow; stretchToFit lifts that limit and fills the button.
    const Case cases[] = {
        { "centred, never enlarged", {}, { 10, 10, 10, 10 } },
        { "box of 6 x 6", { { "FloatWidth", 6 }, { "FloatHeight", 6 } }, { 12, 12, 6, 6 } },
        { "one box size alone is ignored", { { "FloatWidth", 6 } }, { 10, 10, 10, 10 } },
        { "box 16 x 16 scaled by 0.5",
          { { "FloatWidth", 16 }, { "FloatHeight", 16 }, { "ScaleFactor", 0.5 } },
          { 11, 11, 8, 8 } },
        { "stretched", { { "Placement", juce::RectanglePlacement::stretchToFit } }, { 0, 0, 30, 30 } },
        { "top left, only reduced",
          { { "Placement", juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop |
                               juce::RectanglePlacement::onlyReduceInSize } },
          { 0, 0, 10, 10 } },
    };
    for (const auto& c : cases)
    {
        juce::ToggleButton button;
        button.setSize (30, 30);
        // The one icon common to all cases; the case's own properties are added to it.
        button.getProperties().set (sDrawableDefaultIdentifier, red);
        setProperties (button, c.properties);
        const auto image = paintToggle (button, false, false);
        EXPECT_EQ (inkBounds (image, image.getBounds(), 128), c.ink) << c.what;
    }
}

TEST_F (DoraviriLookAndFeelFixture, StylePrecedence)
{
    juce::ToggleButton button ("Filters");
    button.setSize (41, 60);
    button.setToggleState (true, juce::dontSendNotification);
    // Starts with several styles requested at once. The test then removes the winner step by step
    // and looks at which style comes next.
    setProperties (button, { { "DrawableDefault", red }, { "DualToggle", true }, { "Title", true } });
    // An icon wins over every flag.
    EXPECT_TRUE (sameColour (paintToggle (button, false, false).getPixelAt (20, 30), colourOf (red)));

    // Without it, a title wins over the sliding and dual toggles: text at the left, no ring at the bottom centre.
    button.getProperties().remove (sDrawableDefaultIdentifier);
    button.getProperties().set (afw::gui::sSlidingToggleIdentifier, true);
    // The title's text sits in the middle of the 60 rows, between 15 and 45. The other two styles
    // would leave that band: the dual toggle draws from row 0, and the sliding one has its ring
    // near the top and its name low down.
    auto image = paintToggle (button, false, false);
    EXPECT_TRUE (inkBounds (image, image.getBounds()).getY() > 15);
    EXPECT_LT (inkBounds (image, image.getBounds()).getBottom(), 45);

    // The sliding toggle wins over the dual toggle: its filled centre.
    button.getProperties().remove (afw::gui::sTitleIdentifier);
    image = paintToggle (button, false, false);
    // Column 20 is the gap between the dual toggle's segments (0 to 19 and 21 to 40), so solid
    // orange here can come from the sliding toggle's centre but not from a segment.
    EXPECT_TRUE (sameColour (image.getPixelAt (20, 19), colors::sidebarOrange));
}

TEST_F (DoraviriLookAndFeelFixture, TitleToggle)
{
    juce::ToggleButton button ("Distortion");
    button.setSize (120, 20);
    button.getProperties().set (afw::gui::sTitleIdentifier, true);
    struct Case
    {
        bool on, hovered;
    };
    for (const auto c : { Case{ false, false }, Case{ true, false }, Case{ false, true }, Case{ true, true } })
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        const auto image = paintToggle (button, c.hovered, false);
        const auto what = juce::String (c.on ? "on" : "off") + (c.hovered ? ", hovered" : "");

        // The text starts after the 14-pixel box and its 4-pixel gap, in accent while hovered, faint while off.
        const juce::Rectangle<int> textArea (18, 0, 102, 20);
        const auto ink = inkBounds (image, textArea);
        EXPECT_NEAR (ink.getX(), 18, 2) << what;
        // Says that the box to the left of the text holds ink exactly while the button is hovered:
        // "empty" and "hovered" must differ.
        EXPECT_TRUE (inkBounds (image, { 0, 0, 18, 20 }).isEmpty() != c.hovered) << what;
        const auto text = mostOpaqueIn (image, textArea);
        // 77 is 0.3 of 255, rounded. Hover changes the text's colour and the toggle state its
        // opacity, so the two are checked apart.
        EXPECT_NEAR (text.getAlpha(), c.on ? 255 : 77, 6) << what;
        // The colour is compared with its opacity removed, as 0.3 would otherwise never match the
        // solid constant.
        EXPECT_TRUE (sameColour (text.withAlpha (1.0f), c.hovered ? colors::sidebarAccent : colors::mainControl, 12))
            << what;

        // Ring 11 x 11 at (1.5, 3): its left edge, a clear ring between, and the 6 x 6 orange dot at its centre.
        if (c.hovered)
        {
            // The ring spans x 1.5 to 12.5 and y 3 to 14, so its centre is (7, 8.5). Column 1 is
            // only partly covered by the outline, hence the search for the strongest pixel and the
            // removed opacity. The dot spans x 4 to 10, which leaves column 3 clear.
            EXPECT_TRUE (sameColour (mostOpaqueIn (image, { 1, 7, 1, 3 }).withAlpha (1.0f), colors::mainControl))
                << what;
            EXPECT_TRUE (isTransparent (image.getPixelAt (3, 8))) << what;
            EXPECT_TRUE (isTransparent (image.getPixelAt (7, 1))) << what;
            if (c.on)
                EXPECT_TRUE (sameColour (image.getPixelAt (7, 8), colors::sidebarOrange)) << what;
            else
                EXPECT_TRUE (isTransparent (image.getPixelAt (7, 8))) << what;
        }
    }
}

TEST_F (DoraviriLookAndFeelFixture, SlidingToggle)
{
    // 40 x 60: the name's strip is rows 40 to 55 and the 20 x 20 ring sits at (10, 9), its centre at (20, 19).
    juce::ToggleButton button;
    button.setName ("Panel");
    button.setSize (40, 60);
    button.getProperties().set (afw::gui::sSlidingToggleIdentifier, true);
    struct Case
    {
        const char* what;
        bool on, enabled, highlighted, down;
        int centreAlpha;  // the inner circle, orange
        int previewAlpha; // the preview ring's left side at (15, 19), orange
    };
    // Pressing while off already looks like on. Hovering previews the other state: off shows an
    // inner ring around an empty centre, on lets its filled centre fade. Disabling takes the
    // orange away even though the button is on.
    const Case cases[] = {
        { "off", false, true, false, false, 0, 0 },
        { "off hovered: preview ring", false, true, true, false, 0, 134 },
        { "off pressed: full", false, true, true, true, 255, 255 },
        { "on", true, true, false, false, 255, 255 },
        { "on hovered: half", true, true, true, false, 134, 134 },
        { "on disabled: ring only", true, false, false, false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = paintToggle (button, c.highlighted, c.down);
        const auto centre = image.getPixelAt (20, 19);
        // Five pixels left of the centre. It lies on the preview ring and also inside the filled
        // circle, which is why the filled cases expect ink at both points.
        const auto preview = image.getPixelAt (15, 19);
        EXPECT_NEAR (centre.getAlpha(), c.centreAlpha, 8) << c.what;
        EXPECT_NEAR (preview.getAlpha(), c.previewAlpha, 12) << c.what;
        // A centre that is meant to be empty has no colour worth comparing.
        if (c.centreAlpha > 0)
        {
            EXPECT_TRUE (sameColour (centre.withAlpha (1.0f), colors::sidebarOrange)) << c.what;
        }

        // The ring: its left edge at x 10, faint while disabled; nothing above it but the strip below.
        const auto ring = mostOpaqueIn (image, { 9, 17, 3, 4 });
        if (c.enabled)
            EXPECT_GT (ring.getAlpha(), 150) << c.what;
        else
            EXPECT_NEAR (ring.getAlpha(), 55, 25) << c.what;
        // Rows 0 to 7 lie above the ring and rows 56 to 59 below the strip, which ends at 40 + 16.
        // The name is drawn in all states, disabled included.
        EXPECT_TRUE (inkBounds (image, { 0, 0, 40, 8 }).isEmpty()) << c.what;
        EXPECT_FALSE (inkBounds (image, { 0, 40, 40, 16 }).isEmpty()) << c.what;
        EXPECT_TRUE (inkBounds (image, { 0, 56, 40, 4 }).isEmpty()) << c.what;
    }
}

TEST_F (DoraviriLookAndFeelFixture, DualToggleSegments)
{
    // 41 wide: segments 0-19 and 21-40; the outer corners are round, the inner square.
    juce::ToggleButton button;
    button.setSize (41, 20);
    // The on text comes first in this call, yet it lands in the right segment: the left one stands
    // for off.
    afw::gui::setButtonTextOnAndOff (&button, "Hi", "Lo");
    button.getProperties().set (afw::gui::sDualToggleIdentifier, true);
    struct Case
    {
        const char* what;
        bool on, enabled;
        bool leftSelected;
    };
    // While enabled, the selected side follows the toggle state. Disabled, the left side is shown
    // as selected whatever the state is.
    const Case cases[] = {
        { "off", false, true, true },
        { "on", true, true, false },
        { "disabled on", true, false, true },
        { "disabled off", false, false, true },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = paintToggle (button, false, false);

        // The top outline of each segment, at columns clear of the round corners at 0 and 40 and
        // of the gap at 20.
        const auto leftEdge = image.getPixelAt (15, 0), rightEdge = image.getPixelAt (25, 0);
        const auto& selected = c.leftSelected ? leftEdge : rightEdge;
        const auto& other = c.leftSelected ? rightEdge : leftEdge;
        EXPECT_TRUE (sameColour (selected.withAlpha (1.0f), colors::sidebarOrange, 12)) << c.what;
        EXPECT_TRUE (sameColour (other.withAlpha (1.0f), juce::Colours::black, 12)) << c.what;
        // The unselected outline is black but faint, so its colour is checked without its opacity
        // and its opacity apart.
        EXPECT_LT (other.getAlpha(), 40) << c.what;

        // The round outer corners leave the end pixels of row 0 empty, while the square inner
        // corners fill columns 19 and 21.
        EXPECT_TRUE (isTransparent (image.getPixelAt (0, 0))) << c.what;
        EXPECT_TRUE (isTransparent (image.getPixelAt (40, 0))) << c.what;
        EXPECT_FALSE (isTransparent (image.getPixelAt (21, 0))) << c.what;
        EXPECT_FALSE (isTransparent (image.getPixelAt (19, 0))) << c.what;

        // Texts "Lo" left and "Hi" right, the selected one orange, the other mainControl (faint while disabled).
        const auto leftText = mostOpaqueIn (image, { 3, 4, 14, 12 });
        const auto rightText = mostOpaqueIn (image, { 24, 4, 14, 12 });
        const auto& selectedText = c.leftSelected ? leftText : rightText;
        const auto& otherText = c.leftSelected ? rightText : leftText;
        EXPECT_TRUE (sameColour (selectedText.withAlpha (1.0f), colors::sidebarOrange, 12)) << c.what;
        EXPECT_TRUE (sameColour (otherText.withAlpha (1.0f), colors::mainControl, 12)) << c.what;
        EXPECT_NEAR (otherText.getAlpha(), c.enabled ? 255 : 77, 8) << c.what;
    }
}

TEST_F (DoraviriLookAndFeelFixture, DualToggleIcons)
{
    // Icons fill a 20 x 20 box centred in each segment: probe the segments' centres.
    struct Case
    {
        const char* what;
        bool on;
        Properties properties;
        int left, right;
    };
    const Properties all{ { "DrawableLeftDefault", red },
                          { "DrawableLeftOn", green },
                          { "DrawableRightDefault", blue },
                          { "DrawableRightOn", yellow } };
    // Missing icons fall back twice: the on state to the segment's default icon, and the right
    // segment to the left one's. A lone left default therefore serves both sides in both states.
    const Case cases[] = {
        { "off", false, all, red, blue },
        { "on", true, all, green, yellow },
        { "on, only the left default", true, { { "DrawableLeftDefault", red } }, red, red },
        { "off, only the left default", false, { { "DrawableLeftDefault", red } }, red, red },
    };
    for (const auto& c : cases)
    {
        juce::ToggleButton button;
        // 24 rows leave (24 - 20) / 2 = 2 above and below the 20 x 20 box, so rows 1 and 22 are
        // the first empty ones. The 10 x 10 test icons have to be enlarged to fill it, which the
        // single-icon toggle does not do by default.
        button.setSize (41, 24);
        afw::gui::setButtonTextOnAndOff (&button, "Hi", "Lo");
        button.getProperties().set (afw::gui::sDualToggleIdentifier, true);
        button.setToggleState (c.on, juce::dontSendNotification);
        setProperties (button, c.properties);
        const auto image = paintToggle (button, false, false);
        EXPECT_TRUE (sameColour (image.getPixelAt (10, 12), colourOf (c.left))) << c.what;
        EXPECT_TRUE (sameColour (image.getPixelAt (31, 12), colourOf (c.right))) << c.what;
        // The icons' boxes are 20 x 20 at (0, 2) and (21, 2): the column between them holds only outline.
        EXPECT_TRUE (sameColour (image.getPixelAt (19, 12), colourOf (c.left))) << c.what;
        EXPECT_TRUE (sameColour (image.getPixelAt (21, 12), colourOf (c.right))) << c.what;
        // A solid icon that spilled into the gap would read 255 here.
        EXPECT_LT (image.getPixelAt (20, 12).getAlpha(), 200) << c.what;
        EXPECT_TRUE (isTransparent (image.getPixelAt (10, 1))) << c.what;
        EXPECT_TRUE (sameColour (image.getPixelAt (10, 2), colourOf (c.left))) << c.what;
        EXPECT_TRUE (isTransparent (image.getPixelAt (31, 22))) << c.what;
    }
}

TEST_F (DoraviriLookAndFeelFixture, DualToggleWithItsName)
{
    // 41 x 40 with "DisplayName": strip rows 24-39, then the inset (1, 1, 39, 15): segments 1-19 and 21-39.
    juce::ToggleButton button ("Slope");
    button.setName ("Slope");
    button.setSize (41, 40);
    afw::gui::setButtonTextOnAndOff (&button, "Hi", "Lo");
    setProperties (button, { { "DualToggle", true }, { "DisplayName", true } });
    const auto image = paintToggle (button, false, false);
    // The name takes 16 of the 40 rows and the segments share what is left. The inset also costs a
    // column on each side: 19 + 1 + 19 = 39.
    EXPECT_FALSE (inkBounds (image, { 0, 24, 41, 16 }).isEmpty());
    // The button is off, so the left segment is the orange one. Row 1 is its top outline; two rows
    // further down is clear space above the text.
    EXPECT_TRUE (sameColour (image.getPixelAt (15, 1).withAlpha (1.0f), colors::sidebarOrange, 12));
    EXPECT_TRUE (isTransparent (image.getPixelAt (15, 3)));
    EXPECT_TRUE (sameColour (image.getPixelAt (30, 1).withAlpha (1.0f), juce::Colours::black, 12));
    EXPECT_TRUE (isTransparent (image.getPixelAt (1, 1))) << "outer corner";
}

TEST_F (DoraviriLookAndFeelFixture, PresetWindowToggle)
{
    juce::ToggleButton button ("Save as default");
    button.setSize (140, 24);
    // The text and the dot differ between the two states; the ring and the dot change colour
    // together.
    button.getProperties().set (sPresetWindowToggleIdentifier, true);
    for (const bool on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        // Hover and press change nothing.
        const auto image = paintToggle (button, true, true);
        // Circle (1, 3) 18 x 18 outlined, (4, 6) 12 x 12 filled while on: centre (10, 12).
        const auto colour = on ? colors::sidebarOrange : colors::mainControl;
        // Columns 0 to 2 enclose the outline's left edge at x 1. The dot begins at x 4, which
        // leaves column 3 clear between them.
        EXPECT_TRUE (sameColour (mostOpaqueIn (image, { 0, 11, 3, 2 }).withAlpha (1.0f), colour)) << on;
        if (on)
            EXPECT_TRUE (sameColour (image.getPixelAt (10, 12), colour)) << on;
        else
            EXPECT_TRUE (isTransparent (image.getPixelAt (10, 12)));
        EXPECT_TRUE (isTransparent (image.getPixelAt (3, 12))) << "between ring and dot";

        // The text after the 20-pixel box and a 6-pixel gap, faint while off.
        const juce::Rectangle<int> textArea (20, 0, 120, 24);
        EXPECT_NEAR (inkBounds (image, textArea).getX(), 26, 2) << on;
        const auto text = mostOpaqueIn (image, textArea);
        // 166 is 0.65 of 255, rounded: fainter than on, but stronger than the 0.3 other toggles
        // use for the same state.
        EXPECT_NEAR (text.getAlpha(), on ? 255 : 166, 8) << on;
        EXPECT_TRUE (sameColour (text.withAlpha (1.0f), colors::mainControl, 12)) << on;
    }
}

TEST_F (DoraviriLookAndFeelFixture, PlainToggleFrameAndText)
{
    // The kind of outline expected: none at all, a faint black one that looks grey, or a solid
    // orange one.
    enum Frame
    {
        none,
        grey,
        orange
    };
    struct Case
    {
        const char* what;
        bool on, enabled;
        Properties properties;
        Frame frame;
        juce::Colour text;
        const char* shown;
    };
    const auto main = colors::mainControl, faint = colors::mainControl.withAlpha (0.3f);
    const auto accent = colors::sidebarOrange;
    // A plain toggle has a frame while it is on or when Borders asks for one. TextOnOff brings the
    // frame and the accent colour in both states, since its text already says which one it is, and
    // ButtonOnText replaces the word "On". Disabling fades the text and leaves the frame.
    const Case cases[] = {
        { "off", false, true, {}, none, main, "Filter" },
        { "on", true, true, {}, grey, accent, "Filter" },
        { "off with borders", false, true, { { "Borders", true } }, grey, main, "Filter" },
        { "action", false, true, { { "ActionButton", true } }, orange, accent, "Filter" },
        { "on disabled", true, false, {}, grey, faint, "Filter" },
        { "on/off texts, off", false, true, { { "TextOnOff", true } }, grey, accent, "Off" },
        { "on/off texts, on", true, true, { { "TextOnOff", true } }, grey, accent, "On" },
        { "own texts, on",
          true,
          true,
          { { "TextOnOff", true }, { "ButtonOnText", "Active" } },
          grey,
          accent,
          "Active" },
        { "on/off texts, disabled", false, false, { { "TextOnOff", true } }, grey, faint, "Off" },
    };
    for (const auto& c : cases)
    {
        juce::ToggleButton button ("Filter");
        button.setSize (100, 28);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        setProperties (button, c.properties);
        const auto image = paintToggle (button, false, false);

        // The frame's top edge (1 pixel at y 1) in the middle of the width.
        const auto edge = mostOpaqueIn (image, { 50, 0, 1, 3 });
        if (c.frame == none)
            EXPECT_TRUE (isTransparent (edge)) << c.what;
        else if (c.frame == grey)
            EXPECT_TRUE (sameColour (edge.withAlpha (1.0f), juce::Colours::black, 12) && edge.getAlpha() < 60)
                << c.what;
        else
            EXPECT_TRUE (sameColour (edge.withAlpha (1.0f), colors::sidebarOrange, 12)) << c.what;

        // The text, centred, in its colour, and the expected word judged by its width.
        const juce::Rectangle<int> inside (16, 4, 68, 20);
        const auto text = mostOpaqueIn (image, inside);
        // The opacity stays in this comparison, because the disabled text differs from the normal
        // one in nothing else.
        EXPECT_TRUE (sameColour (text, c.text, 10)) << c.what << ": " << text.toDisplayString (true);
        const auto ink = inkBounds (image, inside);
        EXPECT_NEAR (ink.getCentreX(), 50, 2) << c.what;
        // The pixels cannot be read as letters, but "On", "Off", "Active" and "Filter" are told
        // apart by width, measured in the font the labels use.
        EXPECT_NEAR (ink.getWidth(), getLabelsFont().getStringWidthFloat (c.shown), 3) << c.what;
    }
}

TEST_F (DoraviriLookAndFeelFixture, PlainToggleCornerFollowsItsHeight)
{
    // Corner 14 below 30 pixels (clamped to the half height: round ends), 20 from 30 (clamped to 19 at 40 pixels
    // high). Probes on the corner's diagonal: one on the arc, one outside it, one inside.
    struct Case
    {
        int height;
        juce::Point<int> arc, outside, inside;
    };
    // The frame starts 1 pixel in, and a corner of radius r crosses its diagonal about 0.293 r
    // further on. At 40 high, r = 19 gives 1 + 5.6 = 6.6, pixel 6. At 29 the frame is 27 high, so
    // r = 13.5 gives about 5. Keeping the smaller corner of 14 at 40 high would put the arc at
    // pixel 5 instead.
    for (const auto& c : { Case{ 29, { 5, 5 }, { 2, 2 }, { 8, 8 } }, Case{ 40, { 6, 6 }, { 4, 4 }, { 9, 9 } } })
    {
        juce::ToggleButton button;
        button.setSize (100, c.height);
        // Switched on because a plain toggle that is off has no frame to probe.
        button.setToggleState (true, juce::dontSendNotification);
        const auto image = paintToggle (button, false, false);
        // The limit is low because the frame is faint to begin with and its arc covers the pixel
        // only in part.
        EXPECT_GT (image.getPixelAt (c.arc.x, c.arc.y).getAlpha(), 4) << c.height;
        EXPECT_TRUE (isTransparent (image.getPixelAt (c.outside.x, c.outside.y))) << c.height;
        EXPECT_TRUE (isTransparent (image.getPixelAt (c.inside.x, c.inside.y))) << c.height;
    }
}

TEST_F (DoraviriLookAndFeelFixture, PlainToggleWithItsName)
{
    // "DisplayName": the strip at the bottom (rows 34-49 of 50), the frame in (2, 2, 96, 30) moved in by one.
    juce::ToggleButton button ("Mode");
    button.setName ("Mode");
    button.setSize (100, 50);
    // On, so that there is a frame to find beside the name.
    button.setToggleState (true, juce::dontSendNotification);
    button.getProperties().set (afw::gui::sDisplayNameIdentifier, true);
    const auto image = paintToggle (button, false, false);
    EXPECT_FALSE (inkBounds (image, { 0, 34, 100, 16 }).isEmpty());
    // Without the name the frame's edge would be at y 1. Here rows 0 and 1 must be empty and the
    // edge lie in rows 2 to 4.
    EXPECT_TRUE (isTransparent (mostOpaqueIn (image, { 50, 0, 1, 2 })));
    EXPECT_GT (mostOpaqueIn (image, { 50, 2, 1, 3 }).getAlpha(), 4);
}

TEST_F (DoraviriLookAndFeelFixture, TextButtonSixIsAGreyDisc)
{
    juce::TextButton button ("6");
    button.setSize (20, 20);
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        // The scope ends the Graphics object before the pixels are read, so no drawing is still
        // pending.
        juce::Graphics g (image);
        lookAndFeel.drawButtonText (g, button, false, false);
    }
    // Light grey at half alpha, no glyph anywhere inside, the 2-pixel black ring at the edge.
    for (const auto& p : { juce::Point<int> (10, 10), juce::Point<int> (7, 6), juce::Point<int> (13, 14) })
        EXPECT_TRUE (sameColour (image.getPixelAt (p.x, p.y), juce::Colours::lightgrey.withAlpha (0.5f), 4))
            << p.toString();
    // The ring touches the left edge at mid-height, while the pixel at (1, 1) lies outside the
    // circle.
    EXPECT_TRUE (sameColour (image.getPixelAt (0, 10), juce::Colours::black, 12));
    EXPECT_TRUE (isTransparent (image.getPixelAt (1, 1)));

    // Any other text is drawn as text: no disc.
    juce::Image other (juce::Image::ARGB, 20, 20, true);
    // The same button with another digit, so the text alone decides between disc and glyph.
    button.setButtonText ("5");
    {
        juce::Graphics g (other);
        lookAndFeel.drawButtonText (g, button, false, false);
    }
    EXPECT_TRUE (isTransparent (other.getPixelAt (0, 10)));
    EXPECT_FALSE (inkBounds (other, other.getBounds()).isEmpty());
}

TEST_F (DoraviriLookAndFeelFixture, ImageButtonWithoutAScaleIsDrawnUnscaled)
{
    juce::Image icon (juce::Image::ARGB, 10, 10, true);
    icon.clear (icon.getBounds(), juce::Colours::red);
    struct Case
    {
        const char* what;
        juce::var scale;
        juce::Colour overlay;
        juce::Rectangle<int> ink;
        juce::Colour colour;
    };
    // The 10 x 10 picture is centred in the 20 x 20 button, (20 - 10) / 2 = 5. Scaling keeps that
    // origin and grows to the right and down: doubled, it would reach 25 and is cut off at the
    // image's edge. A missing or negative scale counts as 1, and an opaque overlay replaces the
    // picture's colour within its shape.
    const Case cases[] = {
        { "no scale", {}, {}, { 5, 5, 10, 10 }, juce::Colours::red },
        { "negative scale", -1.0, {}, { 5, 5, 10, 10 }, juce::Colours::red },
        { "doubled", 2.0, {}, { 5, 5, 20, 15 }, juce::Colours::red },
        { "opaque overlay", {}, juce::Colours::blue, { 5, 5, 10, 10 }, juce::Colours::blue },
    };
    for (const auto& c : cases)
    {
        juce::ImageButton button;
        button.setSize (20, 20);
        // A void scale means that the property is not set at all, which is a different case from a
        // property holding a useless number.
        if (!c.scale.isVoid())
            button.getProperties().set (afw::gui::sScaleFactorIdentifier, c.scale);
        juce::Image image (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (image);
            lookAndFeel.drawImageButton (g, &icon, 0, 0, 10, 10, c.overlay, 1.0f, button);
        }
        // The expected box is cut to the image as well: from (5, 5), at most 15 x 15 pixels can
        // show.
        EXPECT_EQ (inkBounds (image, image.getBounds(), 128), c.ink.getIntersection (image.getBounds())) << c.what;
        EXPECT_TRUE (sameColour (image.getPixelAt (10, 10), c.colour)) << c.what;
    }
}

TEST_F (DoraviriLookAndFeelFixture, ToggleButtonPaintsThroughTheLookAndFeel)
{
    // The real paint path: the button's own hover state reaches the drawing as the highlighted argument.
    juce::ToggleButton button;
    button.setSize (30, 30);
    // From here the button's own paint routine finds this look-and-feel, where the other tests
    // call it directly.
    button.setLookAndFeel (&lookAndFeel);
    setProperties (button, { { "DrawableDefault", red }, { "DrawableHover", blue } });
    EXPECT_TRUE (sameColour (tf::paintedImage (button).getPixelAt (15, 15), colourOf (red)));
    // Puts the button into its hover state without a mouse; the Hover icon shows that the state
    // was passed on.
    button.setState (juce::Button::buttonOver);
    EXPECT_TRUE (sameColour (tf::paintedImage (button).getPixelAt (15, 15), colourOf (blue)));
    button.setLookAndFeel (nullptr);
}
