#include "editor/displays/FilterVisualiser.h"

#include "editor/displays/FrequencyAxis.h"

#include <cmath>

FilterVisualiser::FilterVisualiser()
    : magnitudes ((size_t)numPoints, 0.0f)
{
    points.reserve ((size_t)numPoints);
    for (int j = 0; j < numPoints; ++j)
        points.emplace_back (0.0f, juce::MathConstants<float>::twoPi * frequencyOf (j));

    startTimerHz (refreshRateHz);
}

float FilterVisualiser::frequencyOf (int j) noexcept
{
    return lowestHz * std::exp2 ((float)j / (float)pointsPerOctave);
}

void FilterVisualiser::timerCallback()
{
    if (!responseProvider || !responseProvider (magnitudes.data(), points.data(), numPoints))
        return;
    // A response that did not change is not drawn again: every repaint costs a frame of the editor's drawing.
    if (magnitudes == shownMagnitudes)
        return;
    shownMagnitudes = magnitudes;

    juce::Path path;
    path.preallocateSpace (3 * numPoints + 8);
    path.startNewSubPath (0.0f, magnitudes[0]);
    for (int j = 1; j < numPoints; ++j)
        path.lineTo ((float)j, magnitudes[(size_t)j]);

    curve.swapWithPath (path);
    repaint();
}

void FilterVisualiser::paint (juce::Graphics& g)
{
    // Point j lies where its frequency lies on the shared axis; 0 dB at mid-height, +-36 dB on the edges.
    const auto width = (float)getWidth();
    const auto halfHeight = (float)getHeight() * 0.5f;
    const auto first = FrequencyAxis::proportionOf (frequencyOf (0));
    const auto step = FrequencyAxis::proportionOf (frequencyOf (1)) - first;
    const auto transform =
        juce::AffineTransform::scale (width * step, -halfHeight / rangeDb).translated (width * first, halfHeight);

    g.setColour (colour);
    g.strokePath (curve, stroke, transform);
}
