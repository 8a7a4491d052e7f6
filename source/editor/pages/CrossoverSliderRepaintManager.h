#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Repaints a band slider (20 Hz) when the modulation shown on either of its two hidden frequency sliders (children 0
// and 1) moves, so the band's modulation ring follows them. A band slider deleted first leaves it idle.
class CrossoverSliderRepaintManager : public juce::Timer
{
public:
    explicit CrossoverSliderRepaintManager (juce::Slider& bandSlider);
    ~CrossoverSliderRepaintManager() override;

    void timerCallback() override;

private:
    juce::Component::SafePointer<juce::Slider> slider;
    std::optional<float> lastLowMeter, lastHighMeter;
};
