/*
 * Checks how meter levels become displayed values. A test stores a level in a shared DataSource,
 * calls timerCallback by hand instead of waiting for the timer, then reads the result from the
 * meter's value or the slider's properties. Source and slider are declared before the meters that
 * use them, so they outlive them.
 */
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/ModulationMeterManager.h"

#include <gtest/gtest.h>

namespace
{
// The empty refresh lets the test run the meter without a component and read value directly.
struct ValueMeter : MeterManager
{
    using MeterManager::MeterManager;
    void refresh() override {}
};

bool has (const juce::Slider& slider, const juce::Identifier& property)
{
    return slider.getProperties().contains (property);
}
} // namespace

TEST (Meters, DecibelAndUnitMapping)
{
    MeterManager::DataSource source;
    ValueMeter decibels (source, { -72.0f, 0.0f }, true);
    EXPECT_EQ (decibels.getTimerInterval(), 1000 / 24);

    // Decibels map as (dB + 72) / 72: 0.001 is -60 dB and gives 12 / 72, 2.0 is about +6 dB and
    // clamps to 1, and level 0 lands on the bottom.
    const struct
    {
        float level, value;
    } table[] = { { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 2.0f, 1.0f }, { 0.001f, 12.0f / 72.0f } };
    for (const auto& row : table)
    {
        source.level.store (row.level);
        decibels.timerCallback();
        EXPECT_NEAR (decibels.value, row.value, 1e-4) << "level " << row.level;
    }

    // A unit range passes the level through, unclamped.
    juce::Slider slider;
    RotaryKnobMeterManager knob (source, { 0.0f, 1.0f }, slider);
    source.level.store (1.3f);
    knob.timerCallback();
    EXPECT_NEAR (static_cast<double> (slider.getProperties()[afw::gui::sMeterValueIdentifier]), 1.3, 1e-6);
}

TEST (Meters, ModulationMeterWritesOnlyWhenEnabledOrForced)
{
    MeterManager::DataSource source;
    source.level.store (0.5f);
    juce::Slider slider;
    ModulationMeterManager meter (source, slider, { 0.0f, 1.0f });

    meter.timerCallback();
    EXPECT_FALSE (has (slider, afw::gui::sModMeterIdentifier));
    EXPECT_FALSE (has (slider, afw::gui::sMeterValueIdentifier));

    meter.setEnabled (false, false);
    EXPECT_FALSE (has (slider, afw::gui::sModMeterIdentifier));

    // Plants a value to show that a forced disable writes the flag but leaves the value alone.
    slider.getProperties().set (afw::gui::sMeterValueIdentifier, 0.7);
    meter.setEnabled (false, true);
    EXPECT_FALSE (static_cast<bool> (slider.getProperties()[afw::gui::sModMeterIdentifier]));
    EXPECT_EQ (static_cast<double> (slider.getProperties()[afw::gui::sMeterValueIdentifier]), 0.7);

    // Enabling writes without force and resets the 0.7 to 0; the level 0.5 appears at the next
    // callback.
    meter.setEnabled (true, false);
    EXPECT_TRUE (static_cast<bool> (slider.getProperties()[afw::gui::sModMeterIdentifier]));
    EXPECT_EQ (static_cast<double> (slider.getProperties()[afw::gui::sMeterValueIdentifier]), 0.0);
    meter.timerCallback();
    EXPECT_NEAR (static_cast<double> (slider.getProperties()[afw::gui::sMeterValueIdentifier]), 0.5, 1e-6);
}
