/*
 * Shows the level polled by MeterManager: refresh() only requests a repaint, and paint() later
 * passes on whatever value is current by then.
 */
#include "afw_gui/MeterComponent.h"

MeterComponent::MeterComponent (const DataSource& sourceToUse, const juce::NormalisableRange<float>& rangeToUse,
                                bool convertToDecibels)
    : MeterManager (sourceToUse, rangeToUse, convertToDecibels)
{
}

void MeterComponent::paint (juce::Graphics& g)
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        methods->drawMeterComponent (*this, g, value);
}

void MeterComponent::refresh()
{
    repaint();
}
