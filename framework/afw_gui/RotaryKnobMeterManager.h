#pragma once

#include "afw_gui/MeterManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Shows a level on a slider: its "MeterValue" property, which the look-and-feel draws. A slider deleted first is
// left alone.
class RotaryKnobMeterManager : public MeterManager
{
public:
    RotaryKnobMeterManager (const DataSource& source, const juce::NormalisableRange<float>& range,
                            juce::Slider& slider);
    ~RotaryKnobMeterManager() override;

    void refresh() override;

protected:
    juce::Component::SafePointer<juce::Slider> slider;
};
