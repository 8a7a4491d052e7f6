/*
 * Polls the properties of the slider's first two children on a timer and repaints the slider when
 * a modulation value differs from the one last seen.
 */
#include "editor/pages/CrossoverSliderRepaintManager.h"

#include "afw_gui/ComponentProperties.h"

CrossoverSliderRepaintManager::CrossoverSliderRepaintManager (juce::Slider& bandSlider)
    : slider (&bandSlider)
{
    startTimerHz (20);
}

CrossoverSliderRepaintManager::~CrossoverSliderRepaintManager()
{
    stopTimer();
}

void CrossoverSliderRepaintManager::timerCallback()
{
    if (slider == nullptr)
    {
        stopTimer();
        return;
    }

    std::optional<float>* remembered[] = { &lastLowMeter, &lastHighMeter };
    for (int i = 0; i < 2 && i < slider->getNumChildComponents(); ++i)
    {
        const auto& properties = slider->getChildComponent (i)->getProperties();
        if (!static_cast<bool> (properties.getWithDefault (afw::gui::sModMeterIdentifier, false)))
            continue;

        const auto value = static_cast<float> (properties.getWithDefault (afw::gui::sMeterValueIdentifier, 0.0));
        // An empty optional differs from every float, so the first tick that finds a modulated
        // child repaints once, even at value 0.
        if (*remembered[i] != value)
            slider->repaint();
        *remembered[i] = value;
    }
}
