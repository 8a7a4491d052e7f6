#pragma once

#include "afw_gui/RotaryKnobMeterManager.h"

// The modulation meter of a destination slider: shows the level only while a source is assigned, and tells the
// look-and-feel so through "HasModMeter". Writes nothing to the slider before the first setEnabled.
class ModulationMeterManager : public RotaryKnobMeterManager
{
public:
    ModulationMeterManager (const DataSource& source, juce::Slider& slider, juce::NormalisableRange<float> range);
    ~ModulationMeterManager() override;

    void refresh() override;

    // With enabled or force, "HasModMeter" := enabled; enabling also restarts "MeterValue" at 0. Always repaints.
    void setEnabled (bool enabled, bool force);

    bool isEnabled() const noexcept { return enabled; }

private:
    bool enabled = false;
};
