#include "engine/hexagon/SolvaneAxisProcessor.h"
#include "engine/hexagon/SolvaneProcessor.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// The normalised field radius of the "range" slider at 0.3 and at 1.
constexpr float defaultRange = 0.3f * 0.66f * 2.0f / 0.7f;
constexpr float fullRange = 0.66f * 2.0f / 0.7f;

juce::Point<float> axis0 (float distance)
{
    return juce::Point<float> (-0.5f, -0.8660254f) * distance;
}

TEST (SolvaneAxisProcessor, DirectionsStartUpLeftAndTurnClockwise)
{
    const juce::Point<float> expected[] = { { -0.5f, -0.8660254f }, { 0.5f, -0.8660254f }, { 1.0f, 0.0f },
                                            { 0.5f, 0.8660254f },   { -0.5f, 0.8660254f }, { -1.0f, 0.0f } };

    for (int i = 0; i < 6; ++i)
    {
        const SolvaneAxisProcessor axis (i);
        EXPECT_NEAR (axis.direction.x, expected[i].x, 1.0e-6f) << i;
        EXPECT_NEAR (axis.direction.y, expected[i].y, 1.0e-6f) << i;
    }
}

// One block of the axis law from a known state (axis 0, idle 0.55, hold and release long enough not to act).
TEST (SolvaneAxisProcessor, OneAttractionStepFromKnownStates)
{
    struct Case
    {
        const char* name;
        float value;
        juce::Point<float> magnet;
        float range, strength;
        bool attract, frozen, magnetOn;
        float expectedValue;
        int expectedCounter;
    };

    const Case cases[] = {
        // Right on the axis point: caught, no pull left, the hold counter restarts.
        { "still on the point", 0.5f, axis0 (0.5f), defaultRange, 0.8f, true, false, true, 0.5f, 0 },
        // Pull 0.5 x step 0.2687 is cut to one step of 0.05.
        { "step cut", 0.5f, axis0 (1.0f), fullRange, 1.0f, true, false, true, 0.55f, 0 },
        // Close to the magnet: step 0.98216 of the remaining 0.02.
        { "near the end", 0.98f, axis0 (1.0f), fullRange, 1.0f, true, false, true, 0.9996431f, 0 },
        // Drawn towards the centre below the lowest value: held at 0.1.
        { "lowest value", 0.12f, {}, defaultRange, 0.8f, true, false, true, 0.1f, 0 },
        // Repelled from the centre: step 0.08144 of the remaining 0.02 towards the end.
        { "repel", 0.98f, {}, fullRange, 1.0f, false, false, true, 0.9816288f, 0 },
        // Outside the field, frozen, or with the magnet off: held (the counter only grows).
        { "outside", 0.5f, axis0 (1.2f), defaultRange, 0.8f, true, false, true, 0.5f, 480 },
        { "frozen", 0.5f, axis0 (1.0f), fullRange, 1.0f, true, true, true, 0.5f, 480 },
        { "magnet off", 0.5f, axis0 (1.0f), fullRange, 1.0f, true, false, false, 0.5f, 480 },
        { "no field", 0.5f, axis0 (0.5f), 0.0f, 1.0f, true, false, true, 0.5f, 480 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SolvaneAxisProcessor axis (0);
        axis.value = c.value;
        axis.idle = 0.55f;
        axis.hold = 48000.0f;
        axis.release = 96000.0f;
        axis.range = c.range;
        axis.strength = c.strength;
        axis.attract = c.attract;
        axis.frozen = c.frozen;

        const auto channel = axis.update (c.magnet, 480, c.magnetOn);

        EXPECT_NEAR (axis.value, c.expectedValue, 2.0e-6f);
        EXPECT_NEAR (channel, (c.expectedValue - 0.1f) / 0.9f, 3.0e-6f);
        EXPECT_EQ (axis.samplesSinceAttraction, c.expectedCounter);
    }
}

TEST (SolvaneAxisProcessor, AStrengthChangedBetweenBlocksPullsAsAFreshAxisWithItWould)
{
    SolvaneAxisProcessor kept (0);
    kept.range = fullRange;
    kept.attract = true;
    kept.value = 0.2f;

    for (const auto strength : { 1.0f, 1.0f, 0.3f, 0.0f, 0.3f, 0.75f, 0.75f })
    {
        SCOPED_TRACE (strength);
        SolvaneAxisProcessor fresh (0);
        fresh.range = fullRange;
        fresh.attract = true;
        fresh.value = kept.value;
        fresh.strength = kept.strength = strength;

        EXPECT_EQ (kept.update (axis0 (0.9f), 32, true), fresh.update (axis0 (0.9f), 32, true));
        EXPECT_EQ (kept.value, fresh.value);
    }
}

// The axis law as first written, with hypotf and powf: the engine computes distances as roots of squares and the
// fifth root of the proximity by Newton steps.
struct ReferenceAxis
{
    float value, idle, hold, release, range, strength;
    bool attract;
    juce::Point<float> direction;
    int samplesSinceAttraction = 0;

    void step (juce::Point<float> magnet, juce::Point<float> axisPoint, float distance)
    {
        samplesSinceAttraction = 0;
        auto alignment = 1.0f;
        if (magnet != juce::Point<float>() && axisPoint != juce::Point<float>())
            alignment = std::abs (magnet.x * axisPoint.x + magnet.y * axisPoint.y) /
                        (std::hypot (magnet.x, magnet.y) * std::hypot (axisPoint.x, axisPoint.y));
        const juce::NormalisableRange<float> gravityRange{ 0.00017f, 0.1f, 0.0f, 0.35f };
        const auto gravity = gravityRange.convertFrom0to1 (std::pow (strength, 4.0f));
        const auto projection = magnet.x * direction.x + magnet.y * direction.y;
        const auto pull = juce::jmax (distance, 0.04f);
        const auto proximity = 1.0f - distance / range;
        const auto amount = alignment * std::pow (proximity, 0.2f) / (pull * pull / gravity + 1.0f);
        const auto delta = attract ? projection - value : (value < projection ? -value : 1.0f - value);
        const auto change = juce::jlimit (-0.05f, 0.05f, delta * amount);
        value = juce::jlimit (0.1f, 1.0f, juce::jlimit (value - range, value + range, value + change));
    }

    void update (juce::Point<float> magnet, int numSamples)
    {
        auto axisPoint = direction * value;
        auto distance = std::hypot (magnet.x - axisPoint.x, magnet.y - axisPoint.y);
        samplesSinceAttraction += numSamples;
        if (distance < range)
            return step (magnet, axisPoint, distance);
        if ((float)samplesSinceAttraction < hold)
            return;
        value = idle + (value - idle) * std::exp (-(float)numSamples / release);
        axisPoint = direction * value;
        distance = std::hypot (magnet.x - axisPoint.x, magnet.y - axisPoint.y);
        if (distance < range)
            step (magnet, axisPoint, distance);
    }
};

// Thousands of random blocks (magnet anywhere on the surface, attract and repel, every axis, any strength and field)
// move the axis as the first form of the law does to within two units in the last place of the value (1.2e-7), and the
// pull scales with the fifth root of the proximity even at the field's very edge.
TEST (SolvaneAxisProcessor, TheLawMatchesItsFirstFormWithinRounding)
{
    juce::Random random (7);
    float largest = 0.0f;
    int caught = 0;

    for (int trial = 0; trial < 20000; ++trial)
    {
        const auto index = trial % 6;
        SolvaneAxisProcessor axis (index);
        ReferenceAxis reference{ 0.1f + 0.9f * random.nextFloat(),
                                 0.1f + 0.9f * random.nextFloat(),
                                 random.nextBool() ? 0.0f : 1.0e9f,
                                 100.0f + 10000.0f * random.nextFloat(),
                                 fullRange * random.nextFloat(),
                                 random.nextFloat(),
                                 random.nextBool(),
                                 axis.direction };
        axis.value = reference.value;
        axis.idle = reference.idle;
        axis.hold = reference.hold;
        axis.release = reference.release;
        axis.range = reference.range;
        axis.strength = reference.strength;
        axis.attract = reference.attract;

        // Half the magnets sit near the axis point, so the field's edge and centre are both reached.
        const auto near = axis.direction * axis.value +
                          juce::Point<float> (random.nextFloat() - 0.5f, random.nextFloat() - 0.5f) * axis.range;
        const auto anywhere = juce::Point<float> (random.nextFloat() * 2.0f - 1.0f, random.nextFloat() * 2.0f - 1.0f) *
                              SolvaneProcessor::magnetSurfaceLimit;
        const auto magnet = random.nextBool() ? near : anywhere;
        const auto numSamples = 1 + random.nextInt (2048);

        axis.update (magnet, numSamples, true);
        reference.update (magnet, numSamples);

        caught += reference.samplesSinceAttraction == 0 ? 1 : 0;
        ASSERT_EQ (axis.samplesSinceAttraction, reference.samplesSinceAttraction) << trial;
        largest = juce::jmax (largest, std::abs (axis.value - reference.value));
    }

    EXPECT_LT (largest, 1.2e-7f);
    EXPECT_GT (caught, 5000);

    // At the edge of the field the proximity is tiny and its fifth root still sets the pull.
    SolvaneAxisProcessor edge (2);
    edge.value = 0.5f;
    edge.range = 0.5f;
    edge.strength = 1.0f;
    edge.attract = true;
    const auto magnet = juce::Point<float> (0.5f + 0.5f * (1.0f - 1.0e-7f), 0.0f);
    const auto distance = magnet.x - 0.5f;
    const auto proximity = 1.0f - distance / 0.5f;
    ASSERT_LT (proximity, 1.0e-6f);
    const auto pull = std::pow (proximity, 0.2f) / (distance * distance / 0.1f + 1.0f);
    edge.update (magnet, 32, true);
    EXPECT_NEAR (edge.value, 0.5f + distance * pull, 1.0e-7f);
}

TEST (SolvaneAxisProcessor, AnEmptyBlockChangesNothing)
{
    SolvaneAxisProcessor axis (3);
    axis.value = 0.8f;
    axis.samplesSinceAttraction = 100000;
    axis.release = 10.0f;

    EXPECT_FLOAT_EQ (axis.update ({ 5.0f, 5.0f }, 0, false), (0.8f - 0.1f) / 0.9f);
    EXPECT_EQ (axis.value, 0.8f);
    EXPECT_EQ (axis.samplesSinceAttraction, 100000);
}

// Hours without the magnet must not wrap the counter back into the hold time.
TEST (SolvaneAxisProcessor, TheTimeSinceTheLastPullSaturatesInsteadOfWrapping)
{
    SolvaneAxisProcessor axis (0);
    axis.value = 1.0f;
    axis.idle = 0.55f;
    axis.hold = 24000.0f;
    axis.release = 96000.0f;
    axis.samplesSinceAttraction = INT_MAX - 100;

    axis.update ({ 5.0f, 5.0f }, 480, false);

    EXPECT_EQ (axis.samplesSinceAttraction, INT_MAX);
    EXPECT_NEAR (axis.value, 0.55f + 0.45f * std::exp (-480.0f / 96000.0f), 1.0e-6f);
}
} // namespace
