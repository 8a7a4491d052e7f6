#pragma once

#include "afw_gui/RotaryKnobMeterManager.h"

// The modulation of a destination shown on its slider, only while the destination is assigned to a source; the
// slider's "HasModMeter" property tells the look-and-feel whether to draw it. Writes nothing to the slider until
// setEnabled is first called.
class ModulationMeterManager : public RotaryKnobMeterManager
{
public:
    ModulationMeterManager (const DataSource& source, juce::Slider& slider, juce::NormalisableRange<float> range);

    // Called whenever the assignment may have changed. Disabling without force only stops the updates and leaves
    // the slider's properties as they were.
    void setEnabled (bool shouldBeEnabled, bool force);

private:
    void refresh() override;

    bool enabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationMeterManager)
};
