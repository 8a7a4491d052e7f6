#pragma once

#include "editor/displays/AnalyserDisplay.h"
#include "editor/displays/FilterVisualiser.h"

// A response curve over the measured spectrum of the signal after those filters.
class FilterAndFFTDisplay : public juce::Component
{
public:
    static constexpr int spectrumRefreshRateHz = 30;

    explicit FilterAndFFTDisplay (Analyser<float>& analyser);

    // The owner installs the response provider and picks the colours.
    FilterVisualiser& getFilterVisualiser() noexcept { return filterVisualiser; }
    AnalyserDisplay& getAnalyserDisplay() noexcept { return analyserDisplay; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    FilterVisualiser filterVisualiser;
    AnalyserDisplay analyserDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterAndFFTDisplay)
};
