#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The slider of one axis's idle value in the hexagon view. The Solvane section hands the controls kit one of these
// for each idle value; until the hexagon view shapes its hit area it behaves as a plain slider.
class IdleValueSlider : public juce::Slider
{
public:
    IdleValueSlider() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IdleValueSlider)
};
