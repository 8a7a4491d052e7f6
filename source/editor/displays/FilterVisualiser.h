#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <complex>
#include <functional>
#include <vector>

// The summed magnitude response of a group of filters, drawn as a curve from -36 dB (bottom) through 0 dB
// (mid-height) to +36 dB (top) on the shared frequency axis. A provider installed by the owner fills the response
// in decibels 30 times a second; the curve is repainted when it changed.
class FilterVisualiser : public juce::Component, public juce::Timer
{
public:
    // (magnitudes in dB, Laplace points, count): fills the magnitudes and says whether they are valid.
    using ResponseProvider = std::function<bool (float*, std::complex<float>*, int)>;

    static constexpr int numPoints = 600;
    static constexpr int pointsPerOctave = 60;
    static constexpr float lowestHz = 20.0f;
    static constexpr float rangeDb = 36.0f;
    static constexpr int refreshRateHz = 30;

    FilterVisualiser();

    // The frequency of point j: 20 Hz to about 20 245 Hz in steps of 1/60 octave.
    static float frequencyOf (int j) noexcept;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    const std::vector<std::complex<float>>& getPoints() const noexcept { return points; }
    const juce::Path& getCurve() const noexcept { return curve; }

    // Set by the owner.
    ResponseProvider responseProvider;
    juce::Colour colour = juce::Colours::palevioletred;
    juce::PathStrokeType stroke{ 2.0f };

private:
    juce::Path curve;
    std::vector<std::complex<float>> points;
    std::vector<float> magnitudes, shownMagnitudes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterVisualiser)
};
