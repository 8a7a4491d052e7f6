#include "engine/hexagon/SolvaneAxisProcessor.h"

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
