/*
 * Fills its whole area with white, as an opaque component must.
 */
#include "editor/pages/Background.h"

Background::Background()
{
    setOpaque (true);
}

void Background::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}
