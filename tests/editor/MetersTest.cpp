/*
 * Checks how meters turn a shared level into what is shown. Each test stores a linear level in a
 * MeterManager::DataSource, then runs timerCallback by hand, so one tick reads the level without
 * waiting for the timer. The result lands in one of two places: a MeterComponent keeps it in its
 * own value, while the knob and modulation managers write it into a property of a juce::Slider.
 * The later tests paint the component into an image and probe its pixels. One test alone lets the
 * real timer run.
 */
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/MeterComponent.h"
#include "afw_gui/ModulationMeterManager.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"
#include "editor/lookandfeel/Fonts.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// On this range a level in dB maps to (dB + 72) / 72, so -36 dB sits at 0.5 and -72 dB or less at
// 0.
const juce::NormalisableRange<float> hexagonRange{ -72.0f, 0.0f };
const juce::NormalisableRange<float> unitRange{ 0.0f, 1.0f };

// Inverse of the reading the decibel meter makes: -36 dB gives about 0.0158 and 0 dB gives exactly
// 1, so expected values can be stated in dB.
float decibelsToLevel (float dB)
{
    return std::pow (10.0f, dB / 20.0f);
}
} // namespace

TEST (Meters, DecibelMeterMapsLevelsOntoItsRange)
{
    MeterManager::DataSource source;
    MeterComponent meter (source, hexagonRange, true);
    const std::pair<float, float> table[] = {
        { 0.0f, 0.0f },            // silence reads -100 dB
        { -0.5f, 0.0f },           // never a logarithm of a negative level
        { 1.0e-9f, 0.0f },         // -180 dB, floored
        { 0.001f, 12.0f / 72.0f }, // -60 dB
        { decibelsToLevel (-15.0f), 57.0f / 72.0f },
        { decibelsToLevel (-36.0f), 0.5f },
        { 1.0f, 1.0f }, // full scale
        { 2.0f, 1.0f }, // over: +6 dB, clamped
    };
    for (const auto& [level, expected] : table)
    {
        source.level.store (level);
        meter.timerCallback();
        EXPECT_NEAR (meter.value, expected, 1.0e-5f) << level;
    }
}

TEST (Meters, OnlyTheUnitRangePassesLevelsThroughUnclamped)
{
    MeterManager::DataSource source;
    juce::Slider slider;
    RotaryKnobMeterManager knob (source, unitRange, slider);
    MeterComponent linear (source, { 0.0f, 2.0f }, false);
    // The same source feeds both. The knob on the 0 to 1 range gets 1.3 and 3.0 as they are, while
    // the linear meter divides by its width of 2 and stops at the top: 1.3 / 2 = 0.65, but 3.0 / 2
    // = 1.5 becomes 1.0.
    const std::tuple<float, double, float> table[] = {
        { 0.25f, 0.25, 0.125f },
        { 1.3f, 1.3, 0.65f },
        { 3.0f, 3.0, 1.0f },
    };
    for (const auto& [level, knobValue, linearValue] : table)
    {
        source.level.store (level);
        knob.timerCallback();
        linear.timerCallback();
        // The knob's reading travels as a property of the slider, so the slider's own value plays
        // no part here.
        EXPECT_NEAR ((double)slider.getProperties()[afw::gui::sMeterValueIdentifier], knobValue, 1.0e-6) << level;
        EXPECT_NEAR (linear.value, linearValue, 1.0e-6f) << level;
    }
}

TEST (Meters, PollTwentyFourTimesASecond)
{
    MeterManager::DataSource source;
    source.level.store (1.0f);
    MeterComponent meter (source, hexagonRange, true);
    // Integer division: the interval is 41 ms, slightly faster than 24 ticks a second.
    EXPECT_EQ (meter.getTimerInterval(), 1000 / 24);
    // No tick by hand here: the value must arrive from the component's own timer while messages
    // are pumped. Full scale is 0 dB, the top of the range, so comparing with exactly 1.0 works.
    EXPECT_TRUE (tf::pumpUntil ([&] { return meter.value == 1.0f; }));
}

TEST (Meters, ModulationMeterWritesOnlyOnceEnabled)
{
    // Calls of setEnabled (enabled, force), then one tick with the level at 0.7: what the slider holds.
    struct Case
    {
        const char* what;
        std::vector<std::pair<bool, bool>> calls;
        std::optional<bool> hasModMeter;
        double meterValueAfterCalls, meterValueAfterTick;
    };
    // Enabling clears the old reading to 0 at once, and the next tick writes the level. Disabling
    // always stops the writing, but the flag on the slider turns false only with force, and a
    // manager that was never enabled adds no flag without it.
    const Case cases[] = {
        { "never enabled", {}, std::nullopt, 0.42, 0.42 },
        { "disabled by force", { { false, true } }, false, 0.42, 0.42 },
        { "disabled without force", { { false, false } }, std::nullopt, 0.42, 0.42 },
        { "enabled", { { true, false } }, true, 0.0, 0.7 },
        { "enabled by force", { { true, true } }, true, 0.0, 0.7 },
        { "enabled, then disabled without force", { { true, true }, { false, false } }, true, 0.0, 0.0 },
        { "enabled, then disabled by force", { { true, true }, { false, true } }, false, 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        MeterManager::DataSource source;
        source.level.store (0.7f);
        juce::Slider slider;
        // A value that is neither the cleared 0 nor the level 0.7, so an untouched property can be
        // told from a written one.
        slider.getProperties().set (afw::gui::sMeterValueIdentifier, 0.42);
        ModulationMeterManager manager (source, slider, unitRange);
        for (const auto& [enabled, force] : c.calls)
            manager.setEnabled (enabled, force);

        const auto& properties = slider.getProperties();
        // Presence is checked apart from the value, because a missing property also converts to
        // false.
        EXPECT_EQ (properties.contains (afw::gui::sModMeterIdentifier), c.hasModMeter.has_value()) << c.what;
        if (c.hasModMeter.has_value())
        {
            EXPECT_EQ ((bool)properties[afw::gui::sModMeterIdentifier], *c.hasModMeter) << c.what;
        }
        EXPECT_NEAR ((double)properties[afw::gui::sMeterValueIdentifier], c.meterValueAfterCalls, 1.0e-6) << c.what;
        manager.timerCallback();
        EXPECT_NEAR ((double)properties[afw::gui::sMeterValueIdentifier], c.meterValueAfterTick, 1.0e-6) << c.what;
    }
}

TEST (MetersLifetime, ASliderDeletedFirstIsLeftAlone)
{
    MeterManager::DataSource source;
    // Held by pointer so that it can go before the manager; as a plain local declared first it
    // would be destroyed last.
    auto slider = std::make_unique<juce::Slider>();
    ModulationMeterManager manager (source, *slider, unitRange);
    manager.setEnabled (true, true);
    slider.reset();
    // Both the tick and the forced disabling would write to the slider, so each has to notice that
    // it no longer exists.
    manager.timerCallback();
    manager.setEnabled (false, true);
    EXPECT_TRUE (tf::pumpPostedMessages());
}

TEST (MeterComponent, PaintsNothingUnderALookAndFeelWithoutMeters)
{
    MeterManager::DataSource source;
    // Full scale, so an empty image cannot be explained by a level of nothing.
    source.level.store (1.0f);
    MeterComponent meter (source, hexagonRange, true);
    meter.setSize (20, 100);
    meter.timerCallback();
    const auto image = tf::paintedImage (meter);
    EXPECT_TRUE (tf::inkBounds (image, image.getBounds(), 0).isEmpty());
}

TEST (MeterComponent, DrawsItsBarAndItsLevelText)
{
    // 40 x 100: the bottom 11 rows are the strip, the bar is columns 19-20 from row 0 to 87, its level from
    // 87 - (int) (v x 87).
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel (&holder);
    MeterManager::DataSource source;
    MeterComponent meter (source, hexagonRange, true);
    meter.setSize (40, 100);
    meter.setName ("Input");
    meter.setLookAndFeel (&lookAndFeel);

    struct Case
    {
        float dB;
        bool titled, hovered;
        int levelTop;
        const char* text; // the strip's text, or none
    };
    // With v = 0.5 the level starts at 87 - (int) 43.5 = 44; at -120 dB v is 0 and the level top
    // falls on 87, the bar's end. The title alone brings no text; titled and hovered together do.
    const Case cases[] = {
        { -36.0f, false, false, 44, nullptr }, { -36.0f, true, false, 44, nullptr },
        { -36.0f, true, true, 44, "-36dB" },   { -120.0f, true, true, 87, "-inf" },
        { 0.0f, false, false, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        const auto what = juce::String (c.dB) + (c.titled ? " titled" : "") + (c.hovered ? " hovered" : "");
        meter.getProperties().set (afw::gui::sTitleIdentifier, c.titled);
        meter.getProperties().set (afw::gui::sHoveredIdentifier, c.hovered);
        source.level.store (decibelsToLevel (c.dB));
        meter.timerCallback();
        const auto image = tf::paintedImage (meter);

        // The faint track and the solid level together always fill the whole bar, so its bounds
        // are the same for every level.
        EXPECT_EQ (tf::inkBounds (image, { 0, 0, 40, 89 }, 0), juce::Rectangle<int> (19, 0, 2, 87)) << what;
        // The corners (4, clamped to the bar's half width across) round the ends over 4 rows.
        if (c.levelTop > 10)
        {
            EXPECT_TRUE (
                tf::sameColour (image.getPixelAt (19, c.levelTop / 2), colors::mainControl.withAlpha (0.2f), 4))
                << what;
            // Two rows above the level only the track shows: an alpha of 0.2 is 51 of 255, under
            // the limit of 64.
            EXPECT_LT (image.getPixelAt (19, c.levelTop - 2).getAlpha(), 0x40) << what;
        }
        // Skipped for -inf, where no level is drawn. For a top of 44 the probes are rows 65 and
        // 49, the second just below the rounded rows.
        if (c.levelTop < 80)
        {
            EXPECT_TRUE (tf::sameColour (image.getPixelAt (19, (c.levelTop + 87) / 2), colors::mainControl, 4)) << what;
            EXPECT_TRUE (tf::sameColour (image.getPixelAt (20, c.levelTop + 5), colors::mainControl, 4)) << what;
        }

        const auto strip = tf::inkBounds (image, { 0, 89, 40, 11 });
        if (c.text == nullptr)
        {
            EXPECT_TRUE (strip.isEmpty()) << what;
        }
        else
        {
            const auto font = getInterMedium().withPointHeight (10.0f).withExtraKerningFactor (0.02f);
            EXPECT_NEAR (strip.getWidth(), font.getStringWidthFloat (c.text), 3.0f) << what;
        }
    }
    // Detached before the look-and-feel is destroyed, since a JUCE component must not go on using
    // one that is gone.
    meter.setLookAndFeel (nullptr);
}
