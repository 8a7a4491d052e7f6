/*
 * Draws an analyser's averaged spectrum as a filled shape, refreshed by a timer. Each tick starts
 * or releases the analyser to match the view's visibility, and rebuilds the path and repaints only
 * when new data has arrived; paint just fills the last path.
 */
#include "editor/displays/AnalyserDisplay.h"

#include "editor/displays/FrequencyAxis.h"

AnalyserDisplay::AnalyserDisplay (Analyser<float>& analyserToShow)
    : analyser (analyserToShow)
{
}

AnalyserDisplay::~AnalyserDisplay()
{
    // The timer goes first, so that no later tick can start the analyser again after its release.
    stopTimer();
    analyser.release();
}

void AnalyserDisplay::timerCallback()
{
    if (isShowing())
        analyser.start();
    else
        analyser.release();

    const auto width = (float)getWidth();
    const auto height = (float)getHeight();

    if (width > 0.0f && height > 0.0f && analyser.takeNewData())
    {
        updatePath (spectrum, getLocalBounds().toFloat());
        // The outline is closed one pixel below the view, which keeps its base line out of sight.
        spectrum.lineTo (width, height + 1.0f);
        spectrum.lineTo (0.0f, height + 1.0f);
        spectrum.closeSubPath();
        repaint();
    }
}

void AnalyserDisplay::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillPath (spectrum);
}

void AnalyserDisplay::buildSpectrumPath (juce::Path& path, juce::Rectangle<float> bounds, const float* magnitudes,
                                         int numBins, float sampleRate, int fftSize)
{
    path.clear();
    path.preallocateSpace (3 * numBins + 8);

    for (int j = 0; j < numBins; ++j)
    {
        const auto hz = (float)j * sampleRate / (float)fftSize;
        const auto x = bounds.getX() + (hz > 0.01f ? bounds.getWidth() * FrequencyAxis::proportionOf (hz) : 0.0f);
        const auto m = magnitudes[j];
        // Zero has no logarithm, so it is put on the floor. A magnitude of 0.1 is -20 dB, 60 dB
        // above the floor, and lands 60/92 of the height above the bottom.
        const auto level = m > 0.0f ? juce::jmax (20.0f * std::log10 (m), floorDb) - floorDb : 0.0f;
        const auto y = bounds.getBottom() - level * bounds.getHeight() / spanDb;

        if (j == 0)
            path.startNewSubPath (x, y);
        path.lineTo (x, y);
    }
}

void AnalyserDisplay::updatePath (juce::Path& path, juce::Rectangle<float> bounds) const
{
    const juce::ScopedLock lock (analyser.getPathLock());
    buildSpectrumPath (path, bounds, analyser.getAveragedSpectrum(), Analyser<float>::numBins, analyser.getSampleRate(),
                       Analyser<float>::getFftSize());
}
