/*
 * Derives a fractional hold length from a setting and runs two holds in one loop. A setting
 * becomes a rate, then a length in samples; the loop renews the held value when its count passes
 * that length. Count, last input and held value carry over between calls.
 */
#include "engine/dsp/crusher/SampleAndHoldContinuous.h"

#include <juce_core/juce_core.h>

#include <cmath>

float SampleAndHoldContinuous::rateForSetting (float s) noexcept
{
    // 2^(-s log2 96) times the reference rate: one exp2 in place of pow and a division.
    constexpr double log2Of96 = 6.5849625007211561;
    return static_cast<float> (referenceRate *
                               std::exp2 (-log2Of96 * static_cast<double> (juce::jlimit (0.0f, 1.0f, s))));
}

void SampleAndHoldContinuous::setHoldRate (float newRate) noexcept
{
    // NaN, non-positive and too-high rates fall back to the nearest valid length.
    const auto rate = newRate > 1.0f ? juce::jmin (newRate, static_cast<float> (referenceRate)) : 1.0f;
    holdLength = juce::jmax (1.0, referenceRate / static_cast<double> (rate));
}

void SampleAndHoldContinuous::passThrough (float lastInput) noexcept
{
    // With a length of 1, each step takes the count from 2 down to 1 and back to 2.
    counter = 2.0;
    previousInput = held = lastInput;
}

void SampleAndHoldContinuous::processPair (SampleAndHoldContinuous& left, SampleAndHoldContinuous& right,
                                           float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    // The loop below keeps one count and one length, so holds that differ in either run
    // separately.
    if (left.holdLength != right.holdLength || left.counter != right.counter)
    {
        left.process (leftSamples, numSamples);
        right.process (rightSamples, numSamples);
        return;
    }

    // The shared count steps once for both channels.
    const auto length = left.holdLength;
    const auto f = length - static_cast<double> (static_cast<int> (length));
    auto count = left.counter;
    auto previousLeft = left.previousInput, previousRight = right.previousInput;
    auto valueLeft = left.held, valueRight = right.held;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto l = leftSamples[i], r = rightSamples[i];
        if (count > length)
        {
            // A length shortened since the last call can leave the count several lengths ahead.
            while (count > length)
                count -= length;

            // A length of 2.5 gives f = 0.5 and renewals 3 and 2 samples apart in turn.
            valueLeft = static_cast<float> ((1.0 - f) * l + f * previousLeft);
            valueRight = static_cast<float> ((1.0 - f) * r + f * previousRight);
        }

        count += 1.0;
        previousLeft = l;
        previousRight = r;
        leftSamples[i] = valueLeft;
        rightSamples[i] = valueRight;
    }

    left.counter = right.counter = count;
    left.previousInput = previousLeft;
    right.previousInput = previousRight;
    left.held = valueLeft;
    right.held = valueRight;
}
