#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "support/ImageProbes.h"

#include <gtest/gtest.h>

namespace
{
struct SliderDrawing : ::testing::Test
{
    // A slider drawn by the look-and-feel, value set, without notifications.
    juce::Slider& make (juce::Slider::SliderStyle style, int width, int height, double value = 0.5)
    {
        slider = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
        slider->setLookAndFeel (&lookAndFeel);
        slider->setName ("Gain");
        slider->setRange (0.0, 1.0);
        if (slider->isTwoValue())
            slider->setMinAndMaxValues (0.1, 0.9, juce::dontSendNotification);
        else
            slider->setValue (value, juce::dontSendNotification);
        slider->setSize (width, height);
        return *slider;
    }

    void set (const juce::Identifier& property, const juce::var& value)
    {
        slider->getProperties().set (property, value);
    }

    juce::Image paint() { return tf::paintedImage (*slider); }

    ~SliderDrawing() override
    {
        if (slider != nullptr)
            slider->setLookAndFeel (nullptr);
    }

    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel{ &holder };
    std::unique_ptr<juce::Slider> slider;
};

// A knob's point at proportion p of JUCE's default rotary span, at a radius from the centre.
juce::Point<int> knobPoint (juce::Point<float> centre, float radius, float proportion)
{
    const auto start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
    return centre.getPointOnCircumference (radius, start + proportion * (end - start)).roundToInt();
}

// The most opaque pixel of the 3 x 3 square around a point.
juce::Colour around (const juce::Image& image, juce::Point<int> p)
{
    return tf::mostOpaqueIn (image, { p.x - 1, p.y - 1, 3, 3 });
}

bool isOrange (juce::Colour c)
{
    return c.getAlpha() > 120 && c.getRed() > 200 && c.getGreen() < 150;
}
} // namespace

TEST_F (SliderDrawing, LayoutKeepsTheTextBoxEmptyAndIndentsByKind)
{
    struct Case
    {
        juce::Slider::SliderStyle style;
        bool hexagon;
        int width;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { juce::Slider::TwoValueHorizontal, false, 100, { 8, 0, 84, 30 } },
        { juce::Slider::TwoValueHorizontal, true, 100, { 8, 0, 84, 30 } }, // two values win over the macro margins
        { juce::Slider::TwoValueHorizontal, false, 10, { 8, 0, 0, 30 } },
        { juce::Slider::LinearHorizontal, true, 100, { 12, 0, 76, 30 } },
        { juce::Slider::LinearHorizontal, true, 20, { 12, 0, 0, 30 } },
        { juce::Slider::LinearHorizontal, false, 100, { 0, 0, 100, 30 } },
        { juce::Slider::RotaryHorizontalVerticalDrag, false, 100, { 0, 0, 100, 30 } },
    };
    for (const auto& c : cases)
    {
        auto& s = make (c.style, c.width, 30);
        set (sHexagonSliderIdentifier, c.hexagon);
        const auto layout = lookAndFeel.getSliderLayout (s);
        EXPECT_EQ (layout.sliderBounds, c.expected) << c.style << " " << c.hexagon << " " << c.width;
        EXPECT_TRUE (layout.textBoxBounds.isEmpty());
    }
}

TEST_F (SliderDrawing, KnobsAreSizedAndTitledByKind)
{
    // A normal knob 40 x 60: area 40 x 56, a 36-pixel knob at (2, 0) of radius 17, the title strip at 40 to 56.
    make (juce::Slider::RotaryHorizontalVerticalDrag, 40, 60, 1.0);
    auto image = paint();
    const auto knob = tf::inkBounds (image, { 0, 0, 40, 40 }, 100);
    EXPECT_NEAR (knob.getX(), 2, 1);
    EXPECT_NEAR (knob.getRight(), 38, 1);
    EXPECT_GE (knob.getY(), 0);
    EXPECT_FALSE (tf::inkBounds (image, { 0, 40, 40, 16 }).isEmpty()); // the name
    EXPECT_TRUE (tf::inkBounds (image, { 0, 56, 40, 4 }).isEmpty());
    EXPECT_TRUE (isOrange (around (image, knobPoint ({ 20.0f, 18.0f }, 17.0f, 0.5f))));
    EXPECT_TRUE (isOrange (around (image, knobPoint ({ 20.0f, 18.0f }, 17.0f, 0.98f))));

    // A large knob (56 pixels, radius 27) shows its title only while "Hovered".
    for (const bool hovered : { false, true })
    {
        make (juce::Slider::RotaryHorizontalVerticalDrag, 80, 80, 1.0);
        set (sLargeIdentifier, true);
        set (afw::gui::sHoveredIdentifier, hovered);
        image = paint();
        const auto large = tf::inkBounds (image, { 0, 0, 80, 58 }, 100);
        EXPECT_NEAR (large.getX(), 12, 1) << hovered;
        EXPECT_NEAR (large.getRight(), 68, 1) << hovered;
        EXPECT_TRUE (isOrange (around (image, knobPoint ({ 40.0f, 28.0f }, 27.0f, 0.5f))));
        EXPECT_EQ (tf::inkBounds (image, { 0, 60, 80, 16 }).isEmpty(), !hovered);
    }
}

TEST_F (SliderDrawing, ModulatedKnobShowsTheMeterValueAndItsRange)
{
    // A modulation meter stores (x + 1) / 2: the knob draws its value arc to 2 ("MeterValue" - 1/2), whatever the
    // slider's own value.
    struct Case
    {
        double meterValue;
        bool quarter, threeQuarters;
    };
    const Case cases[] = { { 0.5, false, false }, { 0.75, true, false }, { 1.0, true, true }, { 0.0, false, false } };
    const juce::Point<float> centre (20.0f, 18.0f);
    for (const auto& c : cases)
    {
        make (juce::Slider::RotaryHorizontalVerticalDrag, 40, 60, 0.0);
        set (afw::gui::sModMeterIdentifier, true);
        set (afw::gui::sMeterValueIdentifier, c.meterValue);
        set (afw::gui::sMinIdentifier, 0.25);
        set (afw::gui::sMaxIdentifier, 0.75);
        const auto image = paint();
        EXPECT_EQ (isOrange (around (image, knobPoint (centre, 17.0f, 0.25f))), c.quarter) << c.meterValue;
        EXPECT_EQ (isOrange (around (image, knobPoint (centre, 17.0f, 0.75f))), c.threeQuarters) << c.meterValue;
        // Nothing orange at or before the start when the arc is empty: no dot, and a meter below the middle does
        // not turn the arc backwards.
        EXPECT_EQ (isOrange (around (image, knobPoint (centre, 17.0f, 0.0f))), c.quarter) << c.meterValue;
        EXPECT_FALSE (isOrange (around (image, knobPoint (centre, 17.0f, -0.2f)))) << c.meterValue;

        // The range arc, radius 13, over the middle half of the span only.
        const auto inRange = around (image, knobPoint (centre, 13.0f, 0.5f));
        EXPECT_TRUE (tf::sameColour (inRange, colors::mainControl.withAlpha (0.4f), 30)) << c.meterValue;
        EXPECT_LT (around (image, knobPoint (centre, 13.0f, 0.1f)).getAlpha(), 20) << c.meterValue;
        EXPECT_LT (around (image, knobPoint (centre, 13.0f, 0.9f)).getAlpha(), 20) << c.meterValue;
    }
}

TEST_F (SliderDrawing, MacroThumbShadowFallsDownOnScreenForEveryCorner)
{
    // Macro slider i is turned by (i - 2) pi / 3 in the hexagon; its shadow is drawn turned back by as much, so in
    // the slider's own frame it points: i = 2 down, i = 3 right and down, i = 0 (and a non-number) left and up.
    struct Case
    {
        const char* id;
        int right, down; // sign of the shadow's offset along x and y
    };
    const Case cases[] = { { "2", 0, 1 }, { "3", 1, 1 }, { "0", -1, -1 }, { "corner", -1, -1 } };
    for (const auto& c : cases)
    {
        auto& s = make (juce::Slider::LinearHorizontal, 100, 60);
        s.setComponentID (c.id);
        set (sHexagonSliderIdentifier, true);
        set (afw::gui::sShouldNotDisplayTrackIdentifier, true);
        const auto image = paint();
        const auto thumb = tf::inkBounds (image, image.getBounds(), 200).getCentre();
        const auto alphaAt = [&] (int dx, int dy)
        { return (int)image.getPixelAt (thumb.x + dx, thumb.y + dy).getAlpha(); };
        const auto horizontal = alphaAt (14, 0) - alphaAt (-14, 0);
        const auto vertical = alphaAt (0, 14) - alphaAt (0, -14);
        EXPECT_EQ ((horizontal > 2) - (horizontal < -2), c.right) << c.id;
        EXPECT_EQ ((vertical > 2) - (vertical < -2), c.down) << c.id;
        EXPECT_GT (alphaAt (0, 14) + alphaAt (14, 0) + alphaAt (-14, 0) + alphaAt (0, -14), 20) << c.id;
    }
}

TEST_F (SliderDrawing, PlainLinearSliderDrawsOnlyItsThumb)
{
    make (juce::Slider::LinearHorizontal, 100, 40);
    set (afw::gui::sActiveIdentifier, false); // no shadow either
    const auto image = paint();
    const auto ink = tf::inkBounds (image, image.getBounds(), 10);
    EXPECT_EQ (ink.getWidth(), 22); // a 20-pixel circle outlined 2 pixels: no track, no margins
    EXPECT_EQ (ink.getHeight(), 22);
    EXPECT_NEAR (ink.getCentreX(), 50, 1);
}

TEST_F (SliderDrawing, CrossoverShowsAModulatedEdgeWhereModulationPutsIt)
{
    // 216 wide: the slider area is x 8, width 200, and JUCE keeps the thumbs 12 pixels from its ends, so the edges
    // set to 0.1 and 0.9 lie at x 37.6 and 178.4. The upper edge's child meter says 0.5: x 8 + 200 / 2.
    auto& s = make (juce::Slider::TwoValueHorizontal, 216, 30);
    set (sCrossoverIdentifier, true);
    juce::Component lower, upper;
    s.addChildComponent (lower);
    s.addChildComponent (upper);
    upper.getProperties().set (afw::gui::sModMeterIdentifier, true);
    upper.getProperties().set (afw::gui::sMeterValueIdentifier, 0.75);
    const auto image = paint();

    const auto thumbAt = [&] (int x) { return tf::inkBounds (image, { x - 9, 0, 18, 30 }, 200); };
    EXPECT_NEAR (thumbAt (108).getCentreX(), 108, 1);
    EXPECT_NEAR (thumbAt (108).getCentreY(), 15, 1);
    EXPECT_TRUE (thumbAt (178).isEmpty());
    EXPECT_NEAR (thumbAt (38).getCentreX(), 38, 1);
    // The range line between the two thumbs in the other orange.
    EXPECT_TRUE (tf::sameColour (tf::mostOpaqueIn (image, { 70, 13, 1, 5 }), colors::otherOrange, 30));
}

TEST_F (SliderDrawing, TrimSliderFramesItsTrackUnderTheTitle)
{
    // 216 x 40 with its name: the title takes the bottom 16 pixels and the framed inset leaves (9, 1, 198, 19). The
    // frame band runs 5 above to 3 below the track's line (y 10.5); the thumbs sit at half the inset height, 9.5.
    make (juce::Slider::TwoValueHorizontal, 216, 40);
    set (afw::gui::sDisplayNameIdentifier, true);
    const auto image = paint();
    const auto frame = tf::inkBounds (image, { 0, 0, 216, 24 }, 10);
    EXPECT_NEAR (frame.getX(), 9, 1);
    EXPECT_NEAR (frame.getRight(), 208, 1);
    const auto thumb = tf::inkBounds (image, { 28, 0, 20, 24 }, 200);
    EXPECT_NEAR (thumb.getCentreX(), 38, 1);
    EXPECT_NEAR (thumb.getCentreY(), 9, 1);
    EXPECT_FALSE (tf::inkBounds (image, { 0, 24, 216, 16 }).isEmpty()); // the name
}
