#include "afw_gui/RotaryKnobMeterManager.h"

#include "afw_gui/ComponentProperties.h"

RotaryKnobMeterManager::RotaryKnobMeterManager (const DataSource& sourceToUse,
                                                const juce::NormalisableRange<float>& rangeToUse,
                                                juce::Slider& sliderToUse)
    : MeterManager (sourceToUse, rangeToUse, false)
    , slider (&sliderToUse)
{
}

void RotaryKnobMeterManager::refresh()
{
    slider->getProperties().set (afw::gui::sMeterValueIdentifier, (double)value);
    slider->repaint();
}
