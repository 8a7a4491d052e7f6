/*
 * Calls the look and feel's drawing methods one at a time on small transparent images and reads
 * the pixels back, so no window is needed. Since nothing else touches an image, its visible pixels
 * show exactly where a method drew, and a fully transparent image means that it drew nothing.
 * Placement and size methods are compared directly with expected rectangles. Text is checked by
 * the area its ink covers, with some slack, because the exact glyphs depend on the font.
 */
#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "support/ImageProbes.h"

#include <gtest/gtest.h>

namespace
{
struct MenuAndTooltipDrawing : ::testing::Test
{
    // Whatever draw puts into a transparent image of the given size.
    template<typename Draw>
    static juce::Image drawn (int width, int height, Draw&& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    // The look and feel receives this object's address, so it is declared first and destroyed
    // last.
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel{ &holder };
};

bool isOrange (juce::Colour c)
{
    // The alpha limit skips the faint pixels at the edges of glyphs. The green limit rules out
    // white and light greys, and the red limit rules out dark text.
    return c.getAlpha() > 120 && c.getRed() > 200 && c.getGreen() < 150;
}
} // namespace

TEST_F (MenuAndTooltipDrawing, TooltipBubbleIsPlacedBesideThePointerInsideTheParent)
{
    const juce::String oneLine = "Drive\r\nAdds warmth.";
    struct Case
    {
        const char* what;
        juce::String tip;
        juce::Point<int> mouse;
        juce::Rectangle<int> parent, expected;
    };
    // The bubble is 320 wide with a 35-pixel shadow margin, giving 320 + 2 × 35 = 390. It is
    // centred on the pointer where it fits: 300 - 156 / 2 = 222. Placed left it starts at 900 -
    // 390 = 510, and above at 950 - 156 = 794. One body line gives height 156; a bare title gives
    // 156 - 18 = 138 and three lines give 156 + 2 × 18 = 192. Parents that are too small cap the
    // width or height.
    const Case cases[] = {
        { "right, centred", oneLine, { 100, 300 }, { 0, 0, 2000, 2000 }, { 100, 222, 390, 156 } },
        { "left near the right edge", oneLine, { 900, 500 }, { 0, 0, 1000, 1000 }, { 510, 422, 390, 156 } },
        { "above near the bottom", oneLine, { 100, 950 }, { 0, 0, 1000, 1000 }, { 100, 794, 390, 156 } },
        { "narrow parent", oneLine, { 100, 500 }, { 0, 0, 300, 1000 }, { 0, 500, 300, 156 } },
        { "low parent", oneLine, { 100, 50 }, { 0, 0, 1000, 100 }, { 0, 0, 390, 100 } },
        { "title only", "Drive", { 100, 300 }, { 0, 0, 2000, 2000 }, { 100, 231, 390, 138 } },
        { "three lines", "Drive\r\nOne\nTwo\nThree", { 100, 300 }, { 0, 0, 2000, 2000 }, { 100, 204, 390, 192 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.getTooltipBounds (c.tip, c.mouse, c.parent), c.expected) << c.what;

    // A long body wraps in the 320-pixel layout and grows the bubble by 18 pixels a line.
    const auto longTip =
        "Safety Limiter\r\n" + juce::String::repeatedString ("Click to turn on the safety limiter. ", 4);
    // Where the text wraps depends on the font, so the height only has to exceed that of a single
    // body line.
    EXPECT_GT (lookAndFeel.getTooltipBounds (longTip, { 100, 500 }, { 0, 0, 2000, 2000 }).getHeight(), 156);
}

TEST_F (MenuAndTooltipDrawing, TooltipBubbleSitsInsideItsShadowMargin)
{
    const auto image =
        drawn (390, 156, [&] (juce::Graphics& g) { lookAndFeel.drawTooltip (g, "Drive\r\nAdds warmth.", 390, 156); });
    // The bubble (35, 35, 320, 86) is nearly opaque; its shadow is faint, and deeper below than above.
    EXPECT_GT (image.getPixelAt (40, 78).getAlpha(), 200);
    // The bubble covers x 35 to 354 and y 35 to 120, so the two probes lie just inside its left
    // edge and its lower right corner.
    EXPECT_GT (image.getPixelAt (350, 115).getAlpha(), 200);
    // Both samples lie about five pixels outside the bubble, one over its top edge and one under
    // its bottom edge, which makes their alphas comparable.
    const auto above = image.getPixelAt (195, 30).getAlpha(), below = image.getPixelAt (195, 126).getAlpha();
    EXPECT_GT (below, above);
    EXPECT_LT (below, 60);
    EXPECT_LT (image.getPixelAt (2, 2).getAlpha(), 10);

    // Title from x 55 in the title strip (55 to 71), body below the 12-pixel gap, both inside the text inset. Text
    // is the dark ink on the nearly white bubble.
    const auto opaqueInk = [&] (juce::Rectangle<int> area)
    {
        // Grows to the smallest rectangle around the pixels that count as text. The alpha limit
        // leaves out the shadow and the brightness limit leaves out the bubble; the result stays
        // empty if neither leaves anything.
        juce::Rectangle<int> ink;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 200 && c.getBrightness() < 0.75f)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        return ink;
    };
    // The text inset is 20: the title starts at 35 + 20 = 55 in both directions, and its 16-pixel
    // strip ends at 71, which is also the bottom of this search area.
    const auto title = opaqueInk ({ 35, 35, 320, 36 });
    EXPECT_NEAR (title.getX(), 55, 2);
    EXPECT_GE (title.getY(), 55);
    EXPECT_LE (title.getBottom(), 71);
    // The body starts at 71 + 12 = 83, and 38 rows reach the bubble's bottom at 121. On the right,
    // the inset leaves 355 - 20 = 335 as the limit.
    const auto body = opaqueInk ({ 35, 83, 320, 38 });
    EXPECT_FALSE (body.isEmpty());
    EXPECT_NEAR (body.getX(), 55, 2);
    EXPECT_LE (body.getRight(), 335);
}

TEST_F (MenuAndTooltipDrawing, PopupMenuIsARoundedWhiteCardWithTextOnlyItems)
{
    EXPECT_EQ (lookAndFeel.getPopupMenuBorderSize(), 0);
    const auto card = drawn (100, 60, [&] (juce::Graphics& g) { lookAndFeel.drawPopupMenuBackground (g, 100, 60); });
    EXPECT_EQ (card.getPixelAt (50, 30), juce::Colours::white);
    EXPECT_EQ (card.getPixelAt (6, 30), juce::Colours::white);
    EXPECT_EQ (card.getPixelAt (0, 0).getAlpha(), 0); // corner 12
    // With a radius of 12 the corner's centre is (12, 12). The middle of this pixel is 10.5 and
    // 9.5 away from it, a distance of about 14.2, so it lies outside the curve.
    EXPECT_EQ (card.getPixelAt (1, 2).getAlpha(), 0);

    struct Case
    {
        bool highlighted, ticked, orange;
    };
    for (const auto& c : { Case{ false, false, false }, Case{ true, false, true }, Case{ false, true, true } })
    {
        const auto item =
            drawn (160, 40,
                   [&] (juce::Graphics& g)
                   {
                       // The item is described as having a sub-menu and a shortcut, so the empty
                       // right side checked below shows that the method ignores both.
                       lookAndFeel.drawPopupMenuItem (g, { 0, 0, 160, 40 }, false, true, c.highlighted, c.ticked, true,
                                                      "Mouse Off", "Ctrl+M", nullptr, nullptr);
                   });
        // A filled highlight would count as ink and pull the left edge to 0, so these bounds also
        // prove that highlighting changes the text colour alone.
        const auto ink = tf::inkBounds (item, item.getBounds());
        EXPECT_GE (ink.getX(), 22);      // no tick, highlight or icon; the text starts after the inset
        EXPECT_LT (ink.getRight(), 110); // no shortcut or sub-menu arrow on the right
        // The most opaque pixel is used because the edges of glyphs blend into transparency and
        // would give a weaker colour.
        EXPECT_EQ (isOrange (tf::mostOpaqueIn (item, ink)), c.orange) << c.highlighted << c.ticked;
    }
}

TEST_F (MenuAndTooltipDrawing, PopupMenuItemSizes)
{
    juce::LookAndFeel_V4 reference;
    const juce::PopupMenu::Options options;
    // Texts that begin with "Mouse O" get the fixed size of 160 by 40; others keep the standard
    // size. The last entry is the near miss: it shares the word but not the letter after it.
    for (const juce::String text : { "Mouse On", "Mouse Off", "Straight", "Mouse" })
    {
        int width = 0, height = 0, expectedWidth = 160, expectedHeight = 40;
        lookAndFeel.getIdealPopupMenuItemSizeWithOptions (text, false, 24, width, height, options);
        if (!text.startsWith ("Mouse O"))
            reference.getIdealPopupMenuItemSizeWithOptions (text, false, 24, expectedWidth, expectedHeight, options);
        EXPECT_EQ (width, expectedWidth) << text;
        EXPECT_EQ (height, expectedHeight) << text;
    }
}

TEST_F (MenuAndTooltipDrawing, ComboBoxDrawsItsFrameOnlyWithItsName)
{
    juce::ComboBox box ("Rate");
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (120, 60);
    juce::Label label;

    // Without "DisplayName": nothing drawn, and the label spans the whole box.
    auto image =
        drawn (120, 60, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 60, false, 0, 0, 0, 0, box); });
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds(), 0).isEmpty());
    lookAndFeel.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), box.getLocalBounds());
    EXPECT_EQ (label.getName(), "Rate");

    // With it: title strip (bottom 16), the frame over the inset (1, 1, 118, 35) and the chevron at its right.
    box.getProperties().set (afw::gui::sDisplayNameIdentifier, true);
    image = drawn (120, 60, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 60, false, 0, 0, 0, 0, box); });
    // The search stops at y 44, where the title strip begins (60 - 16), so the title cannot widen
    // the result. The frame's rectangle ends at x 119 and y 36, and its line reaches about a pixel
    // further, to 120 and 37.
    const auto frame = tf::inkBounds (image, { 0, 0, 120, 44 }, 10);
    EXPECT_NEAR (frame.getX(), 0, 1);
    EXPECT_NEAR (frame.getY(), 0, 1);
    EXPECT_NEAR (frame.getRight(), 120, 1);
    EXPECT_NEAR (frame.getBottom(), 37, 1);
    EXPECT_TRUE (tf::sameColour (tf::mostOpaqueIn (image, { 96, 21, 3, 3 }), colors::mainControl, 40)); // chevron tip
    EXPECT_FALSE (tf::inkBounds (image, { 0, 44, 120, 16 }).isEmpty());
    lookAndFeel.positionComboBoxText (box, label);
    // The label leaves 31 pixels for the chevron side and 22 below: 120 - 31 = 89 and 60 - 22 =
    // 38.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 89, 38));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), colors::sidebarOrange);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);

    box.setSize (20, 20); // lower than 22: the label gets no height
    lookAndFeel.positionComboBoxText (box, label);
    // Here the height would be 20 - 22 = -2; sizes below zero come out as 0, not as a negative
    // rectangle.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 0, 0));
    box.setLookAndFeel (nullptr);
}

TEST_F (MenuAndTooltipDrawing, TextEditorHasOnlyAnOutline)
{
    juce::TextEditor editor;
    auto image = drawn (80, 24, [&] (juce::Graphics& g) { lookAndFeel.fillTextEditorBackground (g, 80, 24, editor); });
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds(), 0).isEmpty());
    image = drawn (80, 24, [&] (juce::Graphics& g) { lookAndFeel.drawTextEditorOutline (g, 80, 24, editor); });
    // The ink spans the whole image, so the outline lies on the outermost pixels; the clear centre
    // shows that nothing is filled.
    EXPECT_EQ (tf::inkBounds (image, image.getBounds(), 5), image.getBounds());
    EXPECT_EQ (image.getPixelAt (40, 12).getAlpha(), 0);
}

TEST_F (MenuAndTooltipDrawing, ResizableFrameIsDashedWithFourHandles)
{
    auto image = drawn (120, 80, [&] (juce::Graphics& g) { lookAndFeel.drawResizableFrame (g, 120, 80, {}); });
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds(), 0).isEmpty());

    // A border on one side is enough to bring out the whole frame with all four handles; with an
    // empty border, as above, nothing is drawn.
    image = drawn (120, 80,
                   [&] (juce::Graphics& g)
                   { lookAndFeel.drawResizableFrame (g, 120, 80, juce::BorderSize<int> (0, 0, 0, 4)); });
    // These are the handles' top left corners. Four pixels in is the white middle, and the left
    // edge is black. The middles lie 10 pixels from the image's edges: 6 + 4 = 10 on the left and
    // 120 - (106 + 4) = 10 on the right.
    for (const auto handle : { juce::Point<int> (6, 6), { 106, 6 }, { 6, 66 }, { 106, 66 } })
    {
        EXPECT_TRUE (tf::sameColour (image.getPixelAt (handle.x + 4, handle.y + 4), colors::white))
            << handle.toString();
        EXPECT_TRUE (tf::sameColour (image.getPixelAt (handle.x, handle.y + 4), juce::Colours::black, 60))
            << handle.toString();
    }
    // Along the top edge (y 10) the dashes alternate every 5 pixels from x 10.
    EXPECT_GT (tf::mostOpaqueIn (image, { 21, 9, 3, 3 }).getAlpha(), 100);
    // Dashes cover x 10 to 15 and 20 to 25, with gaps between. The probe at 21 to 23 lies within a
    // dash and the one at 26 to 28 within a gap, each clear of the soft transitions.
    EXPECT_LT (tf::mostOpaqueIn (image, { 26, 9, 3, 3 }).getAlpha(), 40);
    EXPECT_EQ (image.getPixelAt (60, 40).getAlpha(), 0);
}
