/*
 * Copies the meter's current level into a slider property and asks for a repaint; the slider is
 * held through a SafePointer, so once it is deleted getComponent returns null and refresh does
 * nothing.
 */
#include "afw_gui/RotaryKnobMeterManager.h"

#include "afw_gui/ComponentProperties.h"

RotaryKnobMeterManager::RotaryKnobMeterManager (const DataSource& sourceToUse,
                                                const juce::NormalisableRange<float>& rangeToUse,
                                                juce::Slider& sliderToUse)
    : MeterManager (sourceToUse, rangeToUse, false)
    , slider (&sliderToUse)
{
}

RotaryKnobMeterManager::~RotaryKnobMeterManager() = default;

void RotaryKnobMeterManager::refresh()
{
    if (auto* s = slider.getComponent())
    {
        s->getProperties().set (afw::gui::sMeterValueIdentifier, static_cast<double> (value));
        s->repaint();
    }
}
