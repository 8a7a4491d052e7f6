#include "engine/hexagon/SolvaneAxisProcessor.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Strength to gravity: strength^4 mapped onto a range strongly skewed towards its weak end.
const juce::NormalisableRange<float> gravityRange{ 0.00017f, 0.1f, 0.0f, 0.35f };

// Closer than this the pull no longer grows.
constexpr float minimumPullDistance = 0.04f;

juce::Point<float> directionOf (int axisIndex)
{
    const auto angle = (float)axisIndex * 1.0471976f - 2.0943952f;
    return { std::cos (angle), std::sin (angle) };
}

// Positions stay within a few units of the centre, so the squares neither overflow nor lose what matters.
float distanceBetween (juce::Point<float> a, juce::Point<float> b)
{
    const auto dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt (dx * dx + dy * dy);
}

// x^0.2 for a normal positive x, within one unit in the last place of powf: a guess of x^-0.2 from the float's bits
// (exponent and mantissa divided by -5), four Newton steps in double that need no division, then x * (x^-0.2)^4.
float fifthRoot (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    bits = 0x4c333333u - bits / 5u;
    float guess;
    std::memcpy (&guess, &bits, sizeof (guess));

    const auto xd = (double)x;
    auto r = (double)guess;
    for (int i = 0; i < 4; ++i)
    {
        const auto r2 = r * r;
        r *= 1.2 - 0.2 * xd * (r2 * r2 * r);
    }

    const auto r2 = r * r;
    return (float)(xd * (r2 * r2));
}
} // namespace

SolvaneAxisProcessor::SolvaneAxisProcessor (int axisIndex)
    : direction (directionOf (axisIndex))
    , index (axisIndex)
{
}

float SolvaneAxisProcessor::update (juce::Point<float> magnet, int numSamples, bool magnetOn)
{
    auto axisPoint = direction * value;
    auto distance = distanceBetween (magnet, axisPoint);

    // Saturates: a counter that wrapped after hours without the magnet would hold the axis again.
    samplesSinceAttraction = (int)juce::jmin ((juce::int64)samplesSinceAttraction + numSamples, (juce::int64)INT_MAX);

    if (distance < range && magnetOn && !frozen)
    {
        attractionStep (magnet, axisPoint, distance, 1.0f - distance / range);
    }
    else if ((float)samplesSinceAttraction >= hold && numSamples > 0)
    {
        value = idle + (value - idle) * std::exp (-(float)numSamples / release);

        // A releasing axis that glides into the magnet's field is caught in the same block.
        axisPoint = direction * value;
        distance = distanceBetween (magnet, axisPoint);

        if (distance < range && magnetOn && !frozen)
            attractionStep (magnet, axisPoint, distance, 1.0f - distance / range);
    }

    return (value - minimumValue) / (1.0f - minimumValue);
}

void SolvaneAxisProcessor::attractionStep (juce::Point<float> magnet, juce::Point<float> axisPoint, float distance,
                                           float proximity)
{
    samplesSinceAttraction = 0;

    const juce::Point<float> origin;
    auto alignment = 1.0f;
    if (magnet != origin && axisPoint != origin)
        alignment = std::abs (magnet.getDotProduct (axisPoint)) /
                    std::sqrt (magnet.getDotProduct (magnet) * axisPoint.getDotProduct (axisPoint));

    const auto gravity = gravityOf (strength);
    const auto projection = magnet.getDotProduct (direction);
    const auto pullDistance = juce::jmax (distance, minimumPullDistance);
    const auto step = alignment * fifthRoot (proximity) / (pullDistance * pullDistance / gravity + 1.0f);

    float delta;
    if (attract)
        delta = projection - value;
    else
        delta = value < projection ? -value : 1.0f - value;

    const auto change = juce::jlimit (-maximumStep, maximumStep, delta * step);
    const auto moved = juce::jlimit (value - range, value + range, value + change);
    value = juce::jlimit (minimumValue, 1.0f, moved);
}

float SolvaneAxisProcessor::gravityOf (float strengthNow) noexcept
{
    // A NaN strength never equals the one kept, so it is converted as it comes.
    if (!(strengthNow == gravityStrength))
    {
        gravityStrength = strengthNow;
        cachedGravity = gravityRange.convertFrom0to1 (std::pow (strengthNow, 4.0f));
    }

    return cachedGravity;
}
