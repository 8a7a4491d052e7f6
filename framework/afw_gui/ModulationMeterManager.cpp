/*
 * Gates the knob meter's refresh with a flag and mirrors that flag into the slider's properties.
 */
#include "afw_gui/ModulationMeterManager.h"

#include "afw_gui/ComponentProperties.h"

ModulationMeterManager::ModulationMeterManager (const DataSource& sourceToUse, juce::Slider& sliderToUse,
                                                juce::NormalisableRange<float> rangeToUse)
    : RotaryKnobMeterManager (sourceToUse, rangeToUse, sliderToUse)
{
}

ModulationMeterManager::~ModulationMeterManager() = default;

void ModulationMeterManager::refresh()
{
    if (enabled)
        RotaryKnobMeterManager::refresh();
}

void ModulationMeterManager::setEnabled (bool shouldBeEnabled, bool force)
{
    // Set before the slider check, so the state holds even when the slider is gone.
    enabled = shouldBeEnabled;

    auto* s = slider.getComponent();
    if (s == nullptr)
        return;

    // Disabling without force leaves the property as it was.
    if (enabled || force)
        s->getProperties().set (afw::gui::sModMeterIdentifier, enabled);
    // Otherwise the level from an earlier assignment could show until the next refresh.
    if (enabled)
        s->getProperties().set (afw::gui::sMeterValueIdentifier, 0.0);
    s->repaint();
}
