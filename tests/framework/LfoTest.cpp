#include "ModulatorTestSetup.h"
#include "afw_dsp/MultiLfo.h"
#include "afw_synth/LfoProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace modulator_test;
using LfoProcessor = afw::synth::LfoProcessor<float>;

// An LFO at 1 Hz and 4 samples per second: the accumulator writes 0, 0.25, 0.5, 0.75.
std::vector<float> renderQuarterSteps (afw::dsp::MultiLfo<float>& lfo, int numSamples)
{
    lfo.prepare ({ 4.0, 4, 1 });
    juce::AudioBuffer<float> buffer (1, numSamples);
    juce::dsp::AudioBlock<float> block (buffer);
    lfo.process (juce::dsp::ProcessContextReplacing<float> (block));
    return modulation_test::channel0 (block);
}

// Samples between the first two wraps (falls of the rising inverted saw): one period; -1 without two wraps.
int firstPeriod (const std::vector<float>& values)
{
    int first = -1;
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1])
        {
            if (first >= 0)
                return (int)i - first;
            first = (int)i;
        }
    return -1;
}

struct LfoFixture : ::testing::Test
{
    LfoFixture()
        : processor (Modulators{ { entry<afw::synth::LfoDescriptor> (1) } })
    {
        processor.prepareToPlay (48000.0, 480);
        processor.set ("modulatorShape0", 4.0f); // inverted saw: the output is the phase itself
    }

    LfoProcessor& lfo() { return processor.processorOf<LfoProcessor, afw::synth::LfoDescriptor> (0); }

    Processor processor;
};
} // namespace

TEST (MultiLfo, ShapesAtQuarterCycles)
{
    struct Case
    {
        int shape;
        std::vector<float> expected;
    };
    const Case cases[] = {
        { 0, { 0.0f, 1.0f, 0.0f, -1.0f } },     // sin
        { 1, { -1.0f, -1.0f, 1.0f, 1.0f } },    // square
        { 2, { 1.0f, 0.5f, 0.0f, -0.5f } },     // triangle: one falling ramp
        { 3, { 0.0f, -0.25f, -0.5f, -0.75f } }, // saw
        { 4, { 0.0f, 0.25f, 0.5f, 0.75f } },    // inverted saw
    };

    for (const auto& c : cases)
    {
        afw::dsp::MultiLfo<float> lfo;
        lfo.shape = c.shape;
        const auto values = renderQuarterSteps (lfo, 8);

        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], c.expected[i % 4], 1.0e-6f) << "shape " << c.shape << ", sample " << i;
    }
}

TEST (MultiLfo, PhaseOffsetWrapsOnceAndBlocksContinueTheWave)
{
    afw::dsp::MultiLfo<float> lfo;
    lfo.shape = 4;
    lfo.phase.phaseOffset = 0.75f; // 270 degrees
    const auto values = renderQuarterSteps (lfo, 3);
    EXPECT_NEAR (values[2], 0.25f, 1.0e-6f); // 0.75 + 0.5 - 1

    // 360 degrees is one whole cycle: the same wave as 0 degrees; the next block starts where this one ended.
    afw::dsp::MultiLfo<float> full, none;
    full.shape = none.shape = 4;
    full.phase.phaseOffset = 1.0f;
    const auto a = renderQuarterSteps (full, 6);
    const auto b = renderQuarterSteps (none, 6);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR (a[i], b[i], 1.0e-6f);

    EXPECT_NEAR (renderQuarterSteps (none, 1)[0], 0.5f, 1.0e-6f);
}

TEST (MultiLfo, SecondChannelPhaseNeedsTwoChannels)
{
    afw::dsp::MultiLfo<float> mono;
    mono.prepare ({ 4.0, 4, 1 });
    mono.setChannelAdditionalPhase (0.25f); // one channel: nothing to offset, and no write out of bounds
    EXPECT_FALSE (mono.phase.hasAdditionalPhase);

    afw::dsp::MultiLfo<float> stereo;
    stereo.shape = 4;
    stereo.prepare ({ 4.0, 4, 2 });
    stereo.setChannelAdditionalPhase (0.25f);
    juce::AudioBuffer<float> buffer (2, 4);
    juce::dsp::AudioBlock<float> block (buffer);
    stereo.process (juce::dsp::ProcessContextReplacing<float> (block));
    const float left[] = { 0.0f, 0.25f, 0.5f, 0.75f };
    const float right[] = { 0.25f, 0.5f, 0.75f, 0.0f };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (block.getSample (0, i), left[i], 1.0e-6f);
        EXPECT_NEAR (block.getSample (1, i), right[i], 1.0e-6f);
    }
}

TEST_F (LfoFixture, TempoSyncedDivisionsGiveTheirFrequencyAt120Bpm)
{
    struct Case
    {
        float division;
        int cyclesPerSecond;
    };
    // "1/4" is one quarter note: 2 Hz; "1/32 t" is a twelfth of one: 24 Hz; "1/8" 4 Hz.
    const Case cases[] = { { 13.0f, 2 }, { 3.0f, 24 }, { 10.0f, 4 } };

    processor.bpm = 120.0;
    for (const auto& c : cases)
    {
        processor.set ("modulatorRateSync0", c.division);
        processor.generate (0); // takes the division over
        EXPECT_NEAR (lfo().lfo.phase.frequency, static_cast<float> (c.cyclesPerSecond), 1.0e-4f);
        // The float accumulator may stretch a period by a few samples.
        EXPECT_NEAR (firstPeriod (processor.render (0, 210, 480)), 48000 / c.cyclesPerSecond, 10)
            << "division " << c.division;
    }
}

TEST_F (LfoFixture, FreeRateIsInHertz)
{
    processor.set ("modulatorSync0", 0.0f);
    processor.set ("modulatorRate0", 2.0f);
    processor.generate (0);
    EXPECT_FLOAT_EQ (lfo().lfo.phase.increment, 2.0f / 48000.0f);
    EXPECT_NEAR (firstPeriod (processor.render (0, 210, 480)), 24000, 10);
}

TEST_F (LfoFixture, WithoutTempoTheSyncedWaveStandsStill)
{
    processor.bpm = 0.0;
    const auto values = processor.render (0, 4, 480);
    EXPECT_EQ (lfo().lfo.phase.frequency, 0.0f);
    for (auto v : values)
        ASSERT_EQ (v, values.front());
    EXPECT_TRUE (std::isfinite (values.front()));
}

TEST_F (LfoFixture, TempoChangeReachesTheFrequencyOneBlockLater)
{
    processor.set ("modulatorRateSync0", 13.0f); // quarter notes
    processor.bpm = 120.0;
    processor.generate (480);
    processor.generate (480);
    EXPECT_NEAR (lfo().lfo.phase.frequency, 2.0f, 1.0e-5f);

    processor.bpm = 90.0;
    processor.generate (480);
    EXPECT_NEAR (lfo().lfo.phase.frequency, 2.0f, 1.0e-5f); // the block in which the tempo changed
    processor.generate (480);
    EXPECT_NEAR (lfo().lfo.phase.frequency, 1.5f, 1.0e-5f);
}

TEST_F (LfoFixture, SwitchingSyncOffTakesOnlyAPendingRateChange)
{
    processor.bpm = 120.0;
    processor.set ("modulatorRateSync0", 13.0f);
    processor.generate (0);

    // The rate moved while sync was on: the first free block takes it.
    processor.set ("modulatorRate0", 5.0f);
    processor.generate (0);
    processor.set ("modulatorSync0", 0.0f);
    processor.generate (0);
    EXPECT_FLOAT_EQ (lfo().lfo.phase.frequency, 5.0f);

    // Back to sync and off again with no rate change: the tempo-derived frequency stays.
    processor.set ("modulatorSync0", 1.0f);
    processor.generate (0);
    EXPECT_NEAR (lfo().lfo.phase.frequency, 2.0f, 1.0e-5f);
    processor.set ("modulatorSync0", 0.0f);
    processor.generate (0);
    EXPECT_NEAR (lfo().lfo.phase.frequency, 2.0f, 1.0e-5f);
}

TEST_F (LfoFixture, TransportStartAndResetRestartTheWaveAtThePhaseOffset)
{
    processor.set ("modulatorSync0", 0.0f);
    processor.set ("modulatorPhase0", 90.0f);
    processor.generate (480);
    processor.generate (480);
    EXPECT_GT (lfo().lfo.phase.position, 0.0f);

    processor.isPlaying = true;
    processor.generate (480);
    EXPECT_NEAR (processor.output (0, 1)[0], 0.25f, 1.0e-6f);

    processor.generate (480); // still playing: no restart
    EXPECT_GT (processor.output (0, 1)[0], 0.25f);

    processor.modulations->reset();
    processor.generate (480);
    EXPECT_NEAR (processor.output (0, 1)[0], 0.25f, 1.0e-6f);
}

TEST (LfoDescriptor, CharacterTexts)
{
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = { { 0.0f, "Slow" },  { 0.19f, "Slow" },  { 0.2f, "Smooth" }, { 0.4f, "Clean" },
                           { 0.6f, "Crisp" }, { 0.79f, "Crisp" }, { 0.8f, "Clicky" }, { 1.0f, "Clicky" } };
    for (const auto& c : cases)
        EXPECT_EQ (afw::synth::normalisedToCharacterString (c.value, 3), juce::String (c.text)) << c.value;
}
