#pragma once

#include <juce_graphics/juce_graphics.h>

// One axis of the hexagon, from its centre towards one corner. The magnet catches the axis point inside its range
// and pulls it towards its own projection on the axis (or pushes it to an end); once the magnet lets go the value
// holds, then glides exponentially back to its idle value.
//
// Values and the magnet are in normalised hexagon coordinates (centre at 0, y downwards). Audio thread only.
class SolvaneAxisProcessor
{
public:
    // Axis 0 points up and to the left; the others follow clockwise at 60 degree steps.
    explicit SolvaneAxisProcessor (int axisIndex);

    // Advances the axis by one block and returns its channel value, (value - 0.1) / 0.9.
    float update (juce::Point<float> magnet, int numSamples, bool magnetOn);

    // The largest change one attraction step makes, whatever the block length.
    static constexpr float maximumStep = 0.05f;
    static constexpr float minimumValue = 0.1f;

    bool frozen = false;
    float value = 0.0f;
    bool attract = false;
    float strength = 0.0f;
    float hold = 0.0f;
    float release = 0.0f;
    float idle = 0.5f;
    juce::Point<float> direction;
    float range = 1.0f;
    int samplesSinceAttraction = 0;
    int index;

private:
    void attractionStep (juce::Point<float> magnet, juce::Point<float> axisPoint, float distance, float proximity);
    // The pull of the strength, recomputed only when the strength changes (it is set every block).
    float gravityOf (float strengthNow) noexcept;

    float gravityStrength = -1.0f, cachedGravity = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneAxisProcessor)
};
