#pragma once

#include "afw_gui/MeterManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Shows a level on a slider: writes it into the slider's "MeterValue" property, which the look-and-feel draws.
// The slider must outlive the manager.
class RotaryKnobMeterManager : public MeterManager
{
public:
    RotaryKnobMeterManager (const DataSource& source, const juce::NormalisableRange<float>& range,
                            juce::Slider& slider);

protected:
    void refresh() override;

    juce::Slider* slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryKnobMeterManager)
};
