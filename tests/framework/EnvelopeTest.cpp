/*
 * Pins the sample-by-sample output of ADSR, ADSRCurve and LoopeyEnvelope. Helpers set the rate,
 * then the times and levels, and recompute last; a test then calls trigger(), draws samples with
 * next(), and may call stop() to see the release. Output and stage depend on how many samples have
 * been drawn, so every next() call moves the envelope on for the checks after it. The times give
 * whole sample counts, which lets the levels of straight segments be worked out by hand.
 */
#include "afw_dsp/ADSR.h"
#include "afw_dsp/ADSRCurve.h"
#include "afw_dsp/LoopeyEnvelope.h"

#include <gtest/gtest.h>

namespace
{
using afw::dsp::EnvelopeStage;

// Times as whole samples at 1024 Hz, exact in float.
constexpr double rate = 1024.0;
constexpr float samples (int n)
{
    return (float)n / 1024.0f;
}

template<typename Envelope>
std::vector<float> next (Envelope& envelope, int n)
{
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back (envelope.getNextSample());
    return values;
}

// ASSERT_EQ leaves only this helper, not the calling test; it keeps a length mismatch from
// indexing past the shorter list.
void expectValues (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-5f) << what << ", sample " << i;
}

afw::dsp::ADSR makeAdsr (float attack, float decay, float sustain, float release)
{
    afw::dsp::ADSR adsr;
    adsr.prepare (rate);
    adsr.attack = attack;
    adsr.decay = decay;
    adsr.sustain = sustain;
    adsr.release = release;
    adsr.update();
    return adsr;
}

afw::dsp::ADSRCurve makeCurve (float attack, float decay, float sustain, float release, float shape)
{
    afw::dsp::ADSRCurve adsr;
    adsr.prepare (rate);
    adsr.attack = attack;
    adsr.decay = decay;
    adsr.sustain = sustain;
    adsr.release = release;
    // One shape serves all three segments; 0.5 gives the straight lines whose levels the tests
    // below spell out.
    adsr.attackCurve = adsr.decayCurve = adsr.releaseCurve = shape;
    adsr.update();
    return adsr;
}

void setUpLoopey (afw::dsp::LoopeyEnvelope& envelope, double sampleRate, float length, float loop, float tilt,
                  float sustain, float release)
{
    envelope.prepare (sampleRate);
    envelope.length = length;
    envelope.loop = loop;
    envelope.tilt = tilt;
    envelope.sustain = sustain;
    envelope.release = release;
    envelope.attackCurve = envelope.decayCurve = envelope.releaseCurve = 0.5f;
    envelope.recalcInternal();
}
} // namespace

TEST (ADSR, StagesFollowTheirRatesAndEndAtOrBelowTheirTargets)
{
    // Four attack samples climb 1/4 each and land on 1.0 at the fourth; decay then drops 0.5 over
    // four, 0.125 each, and holds. Release covers 0.5 in two steps of 0.25.
    auto adsr = makeAdsr (samples (4), samples (4), 0.5f, samples (2));
    adsr.trigger();
    expectValues (next (adsr, 10), { 0.25f, 0.5f, 0.75f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 0.5f, 0.5f },
                  "attack-decay");
    EXPECT_EQ (adsr.state, EnvelopeStage::sustain);

    adsr.stop();
    expectValues (next (adsr, 3), { 0.25f, 0.0f, 0.0f }, "release");
    EXPECT_EQ (adsr.state, EnvelopeStage::idle);
}

TEST (ADSR, RetriggerClimbsFromTheCurrentLevelAndZeroTimesSkipStages)
{
    auto adsr = makeAdsr (samples (4), samples (4), 0.5f, samples (2));
    adsr.trigger();
    next (adsr, 8);
    adsr.stop();
    next (adsr, 1); // release at 0.25
    adsr.trigger();
    // The release had reached 0.25, so the attack adds its 0.25 steps from there and peaks after
    // three samples instead of four.
    expectValues (next (adsr, 3), { 0.5f, 0.75f, 1.0f }, "retrigger");

    auto instant = makeAdsr (0.0f, 0.0f, 0.3f, 0.0f);
    instant.trigger();
    // With zero attack and decay, trigger() itself lands in sustain before a sample is drawn; a
    // zero release likewise makes stop() go straight to idle.
    EXPECT_EQ (instant.state, EnvelopeStage::sustain);
    EXPECT_FLOAT_EQ (instant.getNextSample(), 0.3f);
    instant.stop();
    EXPECT_EQ (instant.state, EnvelopeStage::idle);
    EXPECT_EQ (instant.getNextSample(), 0.0f);
}

TEST (ADSRCurve, StraightSegmentsEndBelowTheirTargets)
{
    // A time of three samples takes four steps here, so these settings give the same attack and
    // decay levels as four samples do in ADSR.
    auto adsr = makeCurve (samples (3), samples (3), 0.5f, samples (3), 0.5f);
    EXPECT_EQ (adsr.curveBase, 0.0f); // idle: nothing computed yet
    adsr.trigger();
    EXPECT_EQ (adsr.curveBase, 1.0f);
    // Each segment reaches its span N + 1 samples after its start; decay and release end only below their target.
    expectValues (next (adsr, 10), { 0.25f, 0.5f, 0.75f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 0.5f, 0.5f },
                  "attack-decay");
    EXPECT_EQ (adsr.state, EnvelopeStage::sustain);

    adsr.stop();
    expectValues (next (adsr, 6), { 0.375f, 0.25f, 0.125f, 0.0f, 0.0f, 0.0f }, "release");
    EXPECT_EQ (adsr.state, EnvelopeStage::idle);
}

TEST (ADSRCurve, AttackWithoutDecayPeaksOnceAndRetriggerRestartsFromZero)
{
    auto adsr = makeCurve (samples (3), 0.0f, 0.4f, samples (3), 0.5f);
    adsr.trigger();
    // With no decay the level drops from the 1.0 peak to the 0.4 sustain in one sample. The later
    // retrigger gives 0.25, one step up from zero, where ADSR continues from the current level.
    expectValues (next (adsr, 6), { 0.25f, 0.5f, 0.75f, 1.0f, 0.4f, 0.4f }, "no decay");

    adsr.trigger();
    expectValues (next (adsr, 1), { 0.25f }, "retrigger");
}

TEST (ADSRCurve, ShapeZeroStartsFastShapeOneStartsSlow)
{
    struct Case
    {
        float shape;
        bool firstStepLarger;
    };
    for (const auto c : { Case{ 0.0f, true }, Case{ 1.0f, false } })
    {
        auto adsr = makeCurve (samples (2048), samples (4), 0.5f, samples (4), c.shape);
        adsr.trigger();
        const auto values = next (adsr, 2049);
        const auto first = values[1] - values[0];
        const auto last = values[2047] - values[2046];
        EXPECT_EQ (first > last, c.firstStepLarger) << "shape " << c.shape;
        EXPECT_NEAR (values[2048], 1.0f, 2.0e-3f) << "shape " << c.shape; // still about N + 1 samples
    }
}

TEST (LoopeyEnvelope, LoopsBetweenSustainAndOneWhileTheFadeShrinksTheExcursion)
{
    // Loop 100 ms, length 1 s, tilt 0.5, sustain 0.5 at 1 kHz.
    afw::dsp::LoopeyEnvelope envelope;
    setUpLoopey (envelope, 1000.0, 1.0f, 0.1f, 0.5f, 0.5f, 0.1f);
    envelope.trigger();
    const auto values = next (envelope, 1300);

    // The first rise takes 50 ms (N + 1 samples); its peak starts the fade, which takes its first step there.
    EXPECT_NEAR (values[50], 1.0f, 1.0e-3f);
    EXPECT_LT (values[49], 1.0f);

    // Every later peak stands above the sustain level by what is left of the fade.
    int peaks = 0;
    // Starting at 60 skips the first peak at 50. Asking for a strict rise before and no rise after
    // counts a flat top once.
    for (size_t i = 60; i + 1 < 1000; ++i)
        if (values[i] > values[i - 1] && values[i] >= values[i + 1])
        {
            ++peaks;
            // The fade runs 1000 samples from index 50: at 550 half is left, so a peak there
            // should stand near 0.5 + 0.5 * 0.5 = 0.75.
            const auto left = 1.0f - (float)(i - 50) / 1000.0f;
            EXPECT_NEAR (values[i], 0.5f + 0.5f * left, 0.02f) << "peak at " << i;
        }
    EXPECT_GE (peaks, 8);

    // The fade ends near 1050; 100 more samples let the loop in progress finish.
    for (size_t i = 1150; i < values.size(); ++i)
        ASSERT_FLOAT_EQ (values[i], 0.5f) << i;
    EXPECT_EQ (envelope.state, EnvelopeStage::sustain);
}

TEST (LoopeyEnvelope, LoopLongerThanTheLengthRisesFallsAndHolds)
{
    afw::dsp::LoopeyEnvelope envelope;
    setUpLoopey (envelope, 1000.0, 0.1f, 0.2f, 0.5f, 0.3f, 0.1f);
    envelope.trigger();
    const auto values = next (envelope, 200);

    // The rise takes half of the 100-sample length, not half of the 200-sample loop. The fall
    // takes the other half: at 90 it has gone about 40 of 51 steps, 1 - 0.7 * 40 / 51 = 0.45, and
    // it is over by 110.
    EXPECT_NEAR (values[50], 1.0f, 1.0e-5f);
    EXPECT_FALSE (envelope.loopFade.isSmoothing());
    EXPECT_LT (values[90], 0.5f);
    for (size_t i = 110; i < values.size(); ++i)
        ASSERT_FLOAT_EQ (values[i], 0.3f) << i;
}

TEST (LoopeyEnvelope, TiltEndsSkipTheRiseOrTheFall)
{
    afw::dsp::LoopeyEnvelope fallOnly;
    setUpLoopey (fallOnly, 1000.0, 1.0f, 0.1f, 0.0f, 0.5f, 0.1f);
    fallOnly.trigger();
    EXPECT_EQ (fallOnly.state, EnvelopeStage::decay);
    const auto falling = next (fallOnly, 300);
    for (size_t i = 1; i < falling.size(); ++i)
        ASSERT_LE (falling[i], falling[i - 1]) << i; // never rises again
    EXPECT_FLOAT_EQ (falling.back(), 0.5f);

    afw::dsp::LoopeyEnvelope riseOnly;
    setUpLoopey (riseOnly, 1000.0, 1.0f, 0.1f, 1.0f, 0.5f, 0.1f);
    riseOnly.trigger();
    const auto rising = next (riseOnly, 110);
    EXPECT_NEAR (rising[100], 1.0f, 1.0e-5f); // the rise takes the whole loop
    // Index 99 is the 100th of 101 steps, 100 / 101 = 0.9901, just over the limit.
    for (size_t i = 99; i < rising.size(); ++i)
        ASSERT_TRUE (rising[i] > 0.99f || rising[i] == 0.5f) << i; // from the peak straight to the sustain level
    EXPECT_EQ (rising.back(), 0.5f);
}

TEST (LoopeyEnvelope, ReleaseFallsFromTheLastOutputToZero)
{
    afw::dsp::LoopeyEnvelope envelope;
    setUpLoopey (envelope, 1000.0, 0.1f, 0.2f, 0.5f, 0.3f, 0.1f);
    envelope.trigger();
    next (envelope, 30);
    // Read before stop(), at about 30 / 51 = 0.59 because the 51-step rise is still under way:
    // release must start from here, not from the sustain level.
    const auto from = envelope.lastOutput;
    envelope.stop();
    const auto values = next (envelope, 150);

    // A release of 100 samples takes 101 equal steps: values[0] is one step down, values[50] is 51
    // steps down, and the 101st reaches zero at index 100.
    EXPECT_NEAR (values[0], from - from / 101.0f, 1.0e-5f);
    EXPECT_NEAR (values[50], from * (1.0f - 51.0f / 101.0f), 1.0e-4f);
    for (size_t i = 101; i < values.size(); ++i)
        ASSERT_EQ (values[i], 0.0f) << i;
    EXPECT_EQ (envelope.state, EnvelopeStage::idle);
}
