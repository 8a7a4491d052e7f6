#include "HexagonTestProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;
constexpr int driveDestination = 6;
constexpr float minus24dB = 0.063095734f; // 10^(-24 / 20)

float sineAtMinus24dB (juce::int64 n)
{
    return minus24dB * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float)n / (float)sampleRate);
}

// The product's processor shape, prepared at 48 kHz in stereo, with the hexagon's magnet parked off the surface so
// the channel values only glide to their idle values.
struct ModulatorFixture : ::testing::Test
{
    ModulatorFixture()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        processor.solvane.setMousePosition ({ 5.0f, 5.0f });
    }

    // Runs the input generator (sample index to value) on the first channel (or the second) for a number of blocks.
    template<typename Generator>
    void process (int blocks, Generator&& generator, int inputChannel = 0)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (inputChannel, i, generator (processed + i));

            processor.processBlock (buffer, midi);
            processed += blockSize;
        }
    }

    void processConstant (int blocks, float level)
    {
        process (blocks, [level] (juce::int64) { return level; });
    }

    void processSilence (int blocks) { processConstant (blocks, 0.0f); }

    float source (int index, int sample = blockSize - 1)
    {
        return processor.modulator->getModulationBlock (index, blockSize, 0).getSample (0, sample);
    }

    float followerLevel() const { return processor.modulator->getFollowerLevel().getSample (0, blockSize - 1); }

    tf::HexagonTestProcessor processor;
    juce::int64 processed = 0;
};

TEST_F (ModulatorFixture, PreparedThroughTheManagerTheSourcesHaveOneChannelOfTheBlockSize)
{
    for (const auto& buffer : processor.modulator->sourceBuffers)
    {
        EXPECT_EQ (buffer.getNumChannels(), 1);
        EXPECT_EQ (buffer.getNumSamples(), blockSize);
    }
    EXPECT_EQ (processor.modulator->sourceBuffers.size(), 8u);
}

// Steady levels: the peak envelope settles on the level itself, so the follower's mapping shows exactly.
TEST_F (ModulatorFixture, FollowerMapsLevelPlusGainLinearlyFromThresholdToFullScale)
{
    struct Case
    {
        float inputGain;
        float gainDb;
        float thresholdDb;
        float expectedLevelDb;
        float expectedOutput;
    };

    const Case cases[] = {
        { minus24dB, 0.0f, -48.0f, -24.0f, 0.5f }, // the defaults
        { 0.0f, 0.0f, -48.0f, -200.0f, 0.0f },     // silence
        { 0.0f, 12.0f, -48.0f, -188.0f, 0.0f },    // silence, gain added to the floor
        { 1.0f, 0.0f, -48.0f, 0.0f, 1.0f },        // full scale
        { minus24dB, 24.0f, -48.0f, 0.0f, 1.0f },  // +24 dB of gain lifts -24 dBFS to the top
        { 0.5011872f, 0.0f, -6.0f, -6.0f, 0.0f },  // at the threshold
        { 0.70794576f, 0.0f, -6.0f, -3.0f, 0.5f }, // halfway between threshold and 0 dB
        { minus24dB, 0.0f, -72.0f, -24.0f, 2.0f / 3.0f },
        { 2.0f, 0.0f, -48.0f, 6.0206f, 1.0f }, // above full scale: limited, the meter level is not
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.inputGain) + " gain " + juce::String (c.gainDb) + " threshold " +
                      juce::String (c.thresholdDb));
        processor.setParameter ("followerfollowgain", c.gainDb);
        processor.setParameter ("followerThreshold", c.thresholdDb);

        processConstant (100, c.inputGain);

        EXPECT_NEAR (followerLevel(), c.expectedLevelDb, 2.0e-3f);
        EXPECT_NEAR (source (TorvelProcessor::followerSource), c.expectedOutput, 1.0e-4f);
    }
}

// The peak envelope of a 1 kHz sine settles just below its crests (the attack never quite catches up), so the
// output lies within 1 dB (1/48 of the span above the threshold) under the 0.5 of a steady -24 dBFS peak.
TEST_F (ModulatorFixture, SineAtMinus24dBFSGivesHalfAgainstTheDefaultThreshold)
{
    process (100, sineAtMinus24dB);

    for (int i = 0; i < blockSize; ++i)
    {
        const auto output = source (TorvelProcessor::followerSource, i);
        ASSERT_LE (output, 0.5f);
        ASSERT_GE (output, 0.5f - 1.0f / 48.0f);
    }
}

TEST_F (ModulatorFixture, OnlyTheFirstInputChannelReachesTheFollower)
{
    process (
        20, [] (juce::int64) { return 1.0f; }, 1);
    EXPECT_EQ (source (TorvelProcessor::followerSource), 0.0f);
    EXPECT_EQ (followerLevel(), -200.0f);
}

// Replace mode: the drive sits at minimum + follower x (maximum - minimum).
TEST_F (ModulatorFixture, FollowerAssignedToTheDriveMovesItBetweenTheAssignmentsBounds)
{
    process (20, sineAtMinus24dB);
    EXPECT_EQ (processor.modulatedDrive (blockSize), 0.0f); // unassigned: the parameter's own value

    struct Case
    {
        float minimum, maximum;
    };
    for (const auto& c : { Case{ 0.0f, 1.0f }, Case{ 0.2f, 0.6f }, Case{ 1.0f, 0.0f }, Case{ 0.5f, 0.5f } })
    {
        SCOPED_TRACE (juce::String (c.minimum) + " .. " + juce::String (c.maximum));
        processor.assign (driveDestination, TorvelProcessor::followerSource, c.minimum, c.maximum);
        process (20, sineAtMinus24dB);

        const auto follower = source (TorvelProcessor::followerSource);
        EXPECT_NEAR (follower, 0.5f, 1.0f / 48.0f);
        EXPECT_NEAR (processor.modulatedDrive (blockSize), c.minimum + follower * (c.maximum - c.minimum), 1.0e-5f);
    }
}

TEST_F (ModulatorFixture, ChannelSourcesHoldTheirValueAndRampChangesOver20ms)
{
    processor.solvane.selectMode = true; // the engine leaves the channels to the host
    processor.setParameter ("Channel 2", 0.25f);
    processSilence (10);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (source (2, i), 0.25f);

    // 960 steps at 48 kHz, continued across blocks of 480.
    processor.setParameter ("Channel 2", 1.0f);
    processSilence (1);
    EXPECT_NEAR (source (2, 0), 0.25f + 0.75f / 960.0f, 1.0e-6f);
    EXPECT_NEAR (source (2, blockSize - 1), 0.625f, 1.0e-5f);
    processSilence (1);
    EXPECT_NEAR (source (2, blockSize - 2), 1.0f - 0.75f / 960.0f, 2.0e-5f);
    EXPECT_EQ (source (2, blockSize - 1), 1.0f);
    processSilence (1);
    EXPECT_EQ (source (2, 0), 1.0f);
}

// The channel ramps compute each value from the ramp's start; JUCE's linear smoother, which the mirrors use, sums its
// step sample by sample. Against it, over retargets mid-ramp, repeated targets, jumps and uneven block lengths
// (including empty ones), the ramps stay within 3e-5 of the channel's 0 to 1 span (-90 dB; the smoother's summed
// rounding is most of it), land on each target
// exactly when the smoother does, and hold exactly what it holds at rest.
TEST_F (ModulatorFixture, ChannelRampsFollowJucesLinearSmootherWithinRounding)
{
    struct Step
    {
        float target;
        int numSamples;
    };
    const Step steps[] = { { 0.3f, 480 }, { 0.3f, 480 }, { 0.9f, 17 },  { 0.9f, 0 },    { 0.1f, 333 }, { 0.1f, 480 },
                           { 0.1f, 480 }, { 0.7f, 1 },   { 0.2f, 479 }, { 0.95f, 480 }, { 0.5f, 300 }, { 0.5f, 480 },
                           { 0.5f, 480 }, { 0.5f, 480 }, { 0.0f, 480 }, { 1.0f, 480 },  { 1.0f, 480 }, { 1.0f, 480 } };

    // The mirrors' smoother: 0.02 s at 48 kHz, starting at rest at 0 like the ramps after preparation.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> reference (0.0f);
    reference.reset (960);

    float largest = 0.0f;

    for (const auto& step : steps)
    {
        processor.setParameter ("Channel 4", step.target);
        reference.setTargetValue (processor.getParameterValue ("Channel 4"));

        processor.modulator->generate (step.numSamples);

        for (int i = 0; i < step.numSamples; ++i)
        {
            const auto smoothing = reference.isSmoothing();
            const auto expected = reference.getNextValue();
            const auto actual = source (4, i);
            if (!smoothing || !reference.isSmoothing())
            {
                ASSERT_EQ (actual, expected) << i; // at rest and on the last step
            }
            largest = juce::jmax (largest, std::abs (actual - expected));
        }
    }

    EXPECT_LT (largest, 3.0e-5f);
    EXPECT_GT (largest, 0.0f); // the two do round differently on the way
}

TEST_F (ModulatorFixture, EmptyBlocksAndNoteCallsChangeNoBuffer)
{
    processConstant (10, 0.3f);

    std::vector<std::vector<float>> before;
    for (const auto& buffer : processor.modulator->sourceBuffers)
        before.emplace_back (buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);

    processor.setParameter ("Channel 0", 0.9f);
    processor.modulator->generate (0);
    processor.modulator->trigger();
    processor.modulator->stop();
    processor.modulator->reset();

    for (size_t b = 0; b < before.size(); ++b)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (processor.modulator->sourceBuffers[b].getSample (0, i), before[b][(size_t)i]) << b;
}

// End to end: the hexagon publishes channel k, the modulator reads it in the next block, the manager maps it onto the
// drive. Each axis rests at its own idle value so every source is told apart.
TEST_F (ModulatorFixture, AssigningChannelKMakesTheDestinationFollowChannelK)
{
    processor.setParameter ("slvhold", 0.0f);
    processor.setParameter ("slvrelease", 10.0f);
    for (int axis = 0; axis < 6; ++axis)
        processor.setParameter ("slvidleValue" + juce::String (axis), 0.1f + 0.15f * (float)axis);

    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (k);
        processor.assign (driveDestination, k);
        processSilence (50);

        const auto channel = processor.getParameterValue ("Channel " + juce::String (k));
        EXPECT_NEAR (channel, 0.1f + 0.15f * (float)k, 1.0e-3f);
        EXPECT_NEAR (processor.modulatedDrive (blockSize), channel, 1.0e-4f);
    }
}
} // namespace
