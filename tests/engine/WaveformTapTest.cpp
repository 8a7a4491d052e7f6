#include "engine/visual/GenericVisualiser.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using Tap = GenericVisualiser<float>::DataSource;

constexpr double rate = 48000.0;
constexpr int maxBlock = 512;
const int capacity = Tap::capacityFor (maxBlock);

void prepare (Tap& tap, int tapCapacity = capacity)
{
    tap.prepare ({ rate, (juce::uint32)maxBlock, 2 }, tapCapacity);
    tap.setDisplayRange (Tap::createDecibelDisplayRange());
}

void pushConstant (Tap& tap, float left, float right, int numSamples)
{
    std::vector<float> l ((size_t)maxBlock, left), r ((size_t)maxBlock, right);
    float* channels[] = { l.data(), r.data() };

    for (int done = 0; done < numSamples; done += maxBlock)
        tap.pushSamples (
            juce::dsp::AudioBlock<const float> (channels, 2, (size_t)juce::jmin (maxBlock, numSamples - done)));
}

std::vector<float> drain (Tap& tap)
{
    std::vector<float> values ((size_t)tap.getNumReady());
    float* channel = values.data();
    juce::dsp::AudioBlock<float> block (&channel, 1, values.size());
    EXPECT_EQ (tap.readSamples (block), (int)values.size());
    return values;
}

float decibels (float db)
{
    return juce::Decibels::decibelsToGain (db, -1000.0f);
}
} // namespace

TEST (WaveformTap, LevelsMapOntoTheDisplayThroughTheDecibelRange)
{
    Tap tap;
    prepare (tap);

    struct Case
    {
        float level;
        float expected;
    };
    const Case cases[] = {
        { 0.0f, -1.0f },                            // no level: floor, snapped to -72 dB
        { -0.5f, -1.0f },                           // nothing below zero either
        { decibels (-90.0f), -1.0f },               // below the range
        { decibels (-72.0f), -1.0f },               // bottom
        { decibels (-60.0f), 2.0f / 12.0f - 1.0f }, // -72..-48 dB fill the first sixth
        { decibels (-48.0f), 2.0f / 6.0f - 1.0f },
        { decibels (-36.0f), 2.0f / 3.0f - 1.0f }, // -48..-24 dB fill up to the middle
        { decibels (-24.0f), 0.0f },
        { decibels (-9.0f), 0.5f }, // -24..+6 dB the upper half
        { 1.0f, 0.8f },
        { decibels (6.0f), 1.0f },
        { decibels (20.0f), 1.0f }, // above the range
    };

    for (const auto& c : cases)
        EXPECT_NEAR (tap.toDisplayValue (c.level), c.expected, 1.0e-5f)
            << "level " << c.level << " (" << juce::Decibels::gainToDecibels (c.level) << " dB)";
}

TEST (WaveformTap, CrushTransformQuantisesTheDisplayByTheCrushAmount)
{
    struct Case
    {
        float crush, x, expected;
    };
    const Case cases[] = {
        { 0.0f, 0.3f, 76.0f / 256.0f }, // 256 steps per unit
        { 1.0f, 0.3f, 0.25f },          // 8 steps
        { 1.0f, -0.3f, -0.375f },       // floor, also below zero
        { 1.0f, 1.0f, 1.0f },
        { 4.0f, 0.3f, 0.25f }, // amounts beyond 1 count as 1
        { 0.25f, 0.3f, (float)(std::floor (0.3 * std::pow (2.0, 5.5)) / std::pow (2.0, 5.5)) },
    };

    std::atomic<float> crush{ 0.0f };
    Tap tap;
    prepare (tap);
    tap.setDisplayFunction (Tap::createCrushDisplayFunction (crush));
    const auto transform = Tap::createCrushDisplayFunction (crush);

    for (const auto& c : cases)
    {
        crush = c.crush;
        auto x = c.x;
        transform (x);
        EXPECT_FLOAT_EQ (x, c.expected) << "crush " << c.crush << ", x " << c.x;
    }

    // Installed on a tap, full reduction leaves only eighths on the display.
    crush = 1.0f;
    for (float db = -80.0f; db < 8.0f; db += 0.7f)
    {
        const auto value = tap.toDisplayValue (decibels (db));
        EXPECT_EQ (value * 8.0f, std::floor (value * 8.0f)) << db << " dB";
    }
}

TEST (WaveformTap, AveragesTheAbsoluteLevelOver50Milliseconds)
{
    Tap tap;
    prepare (tap);

    // From silence, a constant level is half reached after 25 ms and whole after 50 ms; the
    // larger of the two channels counts, with its sign, before the absolute value is taken.
    pushConstant (tap, 0.5f, -0.8f, 4800);
    const auto values = drain (tap);
    ASSERT_EQ (values.size(), 4800u);
    EXPECT_NEAR (values[1199], 0.25f, 1.0e-3f);
    EXPECT_NEAR (values[2399], 0.5f, 1.0e-3f);
    EXPECT_NEAR (values[4799], 0.5f, 1.0e-4f);
}

TEST (WaveformTap, SteadyLevelSettlesOnItsDisplayPosition)
{
    struct Case
    {
        float db, display;
    };
    for (const auto& c : { Case{ -24.0f, 0.0f }, Case{ -48.0f, -2.0f / 3.0f }, Case{ 0.0f, 0.8f } })
    {
        Tap tap;
        prepare (tap);
        pushConstant (tap, decibels (c.db), decibels (c.db), 4800);
        const auto values = drain (tap);
        EXPECT_NEAR (tap.toDisplayValue (values.back()), c.display, 1.0e-3f) << c.db << " dB";
    }

    Tap silent;
    prepare (silent);
    pushConstant (silent, 0.0f, 0.0f, 1024);
    for (auto value : drain (silent))
        ASSERT_EQ (silent.toDisplayValue (value), -1.0f);
}

TEST (WaveformTap, FullQueueDropsWholeBlocksOnly)
{
    Tap tap;
    prepare (tap);

    // No display drains the queue: it takes whole blocks while they fit, then drops them.
    pushConstant (tap, 0.1f, 0.1f, maxBlock * 40);
    const auto queued = tap.getNumReady();
    EXPECT_EQ (queued % maxBlock, 0) << queued;
    EXPECT_GT (queued, capacity - 2 * maxBlock);

    // Reading 1000 values makes room for two more blocks; the other two are dropped whole.
    std::vector<float> some (1000);
    float* channel = some.data();
    juce::dsp::AudioBlock<float> block (&channel, 1, some.size());
    tap.readSamples (block);
    pushConstant (tap, 0.1f, 0.1f, maxBlock * 4);
    EXPECT_EQ (tap.getNumReady(), queued - 1000 + 2 * maxBlock);
}

// While the queue is full the average keeps running: once drained, a tap shows the values of one that was always
// drained.
TEST (WaveformTap, AFullQueueKeepsTheAverageRunning)
{
    Tap full, drained;
    prepare (full, 2 * maxBlock);
    prepare (drained);

    // Blocks 2 to 29 find the queue full; from block 30 on both are drained.
    std::vector<float> fullValues, drainedValues;
    for (int b = 0; b < 40; ++b)
    {
        const auto level = 0.05f * (float)(1 + b % 7);
        pushConstant (full, level, -0.5f * level, maxBlock);
        pushConstant (drained, level, -0.5f * level, maxBlock);
        const auto values = drain (drained);
        const auto taken = b >= 29 ? drain (full) : std::vector<float>{};

        if (b >= 30)
        {
            drainedValues.insert (drainedValues.end(), values.begin(), values.end());
            fullValues.insert (fullValues.end(), taken.begin(), taken.end());
        }
    }

    ASSERT_EQ (fullValues.size(), drainedValues.size());
    for (size_t i = 0; i < fullValues.size(); ++i)
        ASSERT_NEAR (fullValues[i], drainedValues[i], 1.0e-6f * drainedValues[i]) << i;
}

TEST (WaveformTap, CapacityHoldsTwoLargestBlocksAndNeverLessThan16384)
{
    EXPECT_EQ (Tap::capacityFor (512), 16384);
    EXPECT_EQ (Tap::capacityFor (8192), 16384);
    EXPECT_EQ (Tap::capacityFor (8193), 16386);
}

TEST (WaveformTap, UnpreparedTapIgnoresPushesAndPrepareEmptiesTheQueue)
{
    Tap tap;
    pushConstant (tap, 0.5f, 0.5f, 512);
    EXPECT_EQ (tap.getNumReady(), 0);
    EXPECT_FALSE (tap.isPrepared());

    prepare (tap);
    pushConstant (tap, 0.5f, 0.5f, 1024);
    EXPECT_EQ (tap.getNumReady(), 1024);

    // A new prepare loses what was queued and restarts the average from silence.
    prepare (tap);
    EXPECT_EQ (tap.getNumReady(), 0);
    pushConstant (tap, 0.5f, 0.5f, 512);
    EXPECT_NEAR (drain (tap).back(), 0.5f * 512.0f / 2400.0f, 1.0e-4f);
}

TEST (WaveformTap, PushAllocatesNothing)
{
    Tap tap;
    prepare (tap);
    std::vector<float> l ((size_t)maxBlock, 0.3f), r ((size_t)maxBlock, -0.2f);
    float* channels[] = { l.data(), r.data() };
    const juce::dsp::AudioBlock<const float> block (channels, 2, (size_t)maxBlock);

    tf::AllocationCounter counter;
    for (int i = 0; i < 40; ++i) // past the capacity, so drops are counted too
        tap.pushSamples (block);
    EXPECT_EQ (counter.getCount(), 0);
}
