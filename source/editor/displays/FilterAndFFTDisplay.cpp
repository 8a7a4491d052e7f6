/*
 * Lays a filter response curve over a spectrum view with identical bounds, so both place
 * frequencies alike, and starts the timer that drives the spectrum.
 */
#include "editor/displays/FilterAndFFTDisplay.h"

FilterAndFFTDisplay::FilterAndFFTDisplay (Analyser<float>& analyser)
    : analyserDisplay (analyser)
{
    analyserDisplay.startTimerHz (spectrumRefreshRateHz);

    // The curve on top of the spectrum.
    for (juce::Component* view : { (juce::Component*)&analyserDisplay, (juce::Component*)&filterVisualiser })
    {
        view->setOpaque (false);
        addAndMakeVisible (view);
    }
}

void FilterAndFFTDisplay::resized()
{
    filterVisualiser.setBounds (getLocalBounds());
    analyserDisplay.setBounds (getLocalBounds());
}
