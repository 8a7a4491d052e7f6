#pragma once

#include "afw_gui/MeterManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A level meter of its own, drawn by the look-and-feel; with a look-and-feel that cannot draw meters it paints
// nothing. Its owner sets its size, name and tooltip.
class MeterComponent : public juce::Component, public MeterManager, public juce::SettableTooltipClient
{
public:
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;
        virtual void drawMeterComponent (MeterComponent& meter, juce::Graphics& g, float value) = 0;
    };

    MeterComponent (const DataSource& source, const juce::NormalisableRange<float>& range, bool inDecibels);

    void paint (juce::Graphics& g) override;
    void refresh() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterComponent)
};
