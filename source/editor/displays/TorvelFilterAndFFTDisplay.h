#pragma once

#include "editor/displays/FilterAndFFTDisplay.h"

// The effect page's filter display: title, white card, and a frequency grid with its labels over curve and spectrum.
class TorvelFilterAndFFTDisplay : public FilterAndFFTDisplay
{
public:
    // The grid's frequencies; the three with labels carry "100", "1K" and "10K".
    static constexpr float gridHz[] = { 20,   30,   40,   50,   60,   70,   80,    90,   100,  200,
                                        300,  400,  500,  600,  700,  800,  900,   1000, 2000, 3000,
                                        4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000 };
    static constexpr int labelGap = 18;

    TorvelFilterAndFFTDisplay (Analyser<float>& analyser, const juce::String& title);

    // The x of a grid line in a display of that width, on the axis the curve and the spectrum use.
    static float gridX (float hz, float width) noexcept;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelFilterAndFFTDisplay)
};
