#include "afw_gui/ModulationMeterManager.h"

#include "afw_gui/ComponentProperties.h"

ModulationMeterManager::ModulationMeterManager (const DataSource& sourceToUse, juce::Slider& sliderToUse,
                                                juce::NormalisableRange<float> rangeToUse)
    : RotaryKnobMeterManager (sourceToUse, rangeToUse, sliderToUse)
{
}

void ModulationMeterManager::setEnabled (bool shouldBeEnabled, bool force)
{
    enabled = shouldBeEnabled;
    auto& properties = slider->getProperties();
    if (enabled || force)
        properties.set (afw::gui::sModMeterIdentifier, enabled);
    if (enabled)
        properties.set (afw::gui::sMeterValueIdentifier, 0.0);
    slider->repaint();
}

void ModulationMeterManager::refresh()
{
    if (enabled)
        RotaryKnobMeterManager::refresh();
}
