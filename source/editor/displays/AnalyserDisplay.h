#pragma once

#include "engine/visual/Analyser.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The averaged spectrum of an engine analyser as a filled area: -80 dB on the bottom edge, 0 dB 12/92 of the height
// below the top, on the shared frequency axis. The analyser's thread runs only while this view is showing: the
// timer starts it when the view shows and stops it when the view is hidden.
class AnalyserDisplay : public juce::Timer, public juce::Component
{
public:
    static constexpr float floorDb = -80.0f;
    static constexpr float spanDb = 92.0f;

    explicit AnalyserDisplay (Analyser<float>& analyser);
    // Stops the analyser's thread; the engine starts it again when it is next prepared.
    ~AnalyserDisplay() override;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    // The spectrum's outline in the bounds, bin by bin (bin j at j x rate / fftSize Hz).
    static void buildSpectrumPath (juce::Path& path, juce::Rectangle<float> bounds, const float* magnitudes,
                                   int numBins, float sampleRate, int fftSize);
    // The analyser's current average, read under its lock.
    void updatePath (juce::Path& path, juce::Rectangle<float> bounds) const;

    const juce::Path& getSpectrum() const noexcept { return spectrum; }

    // Set by the owner.
    juce::Colour colour = juce::Colours::lightgrey;

private:
    Analyser<float>& analyser;
    juce::Path spectrum;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyserDisplay)
};
