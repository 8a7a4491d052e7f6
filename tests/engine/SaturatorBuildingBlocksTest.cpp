/*
 * Checks the parts that the drive characters are built from. A test builds its own objects, feeds
 * them known numbers and compares the result with a closed form, with a scalar twin or with JUCE's
 * own class, exactly where the same bits are promised and within a tolerance elsewhere. The
 * smoother, the follower and the biquad carry state from sample to sample, so their loops run in
 * order and get their sample rate before the first step.
 */
#include "engine/dsp/drive/BiquadRBJ.h"
#include "engine/dsp/drive/CurveTable.h"
#include "afw_dsp/simd/DoublePair.h"
#include "engine/dsp/drive/DriveGains.h"
#include "engine/dsp/drive/FuzzSaturator.h"
#include "engine/dsp/drive/PeakFollower.h"
#include "engine/dsp/drive/SaturatorBase.h"
#include "engine/dsp/drive/SmootherGeneric.h"
#include "engine/dsp/drive/TubeSaturator.h"

#include <complex>
#include <gtest/gtest.h>

using afw::dsp::DoublePair;

namespace
{
using TubeCore = TubeSaturator<56, -24>;
using FuzzCore = FuzzSaturator<56, -16>;

bool isSubnormal (double x)
{
    return std::fpclassify (x) == FP_SUBNORMAL;
}

// Puts z^-1 = e^(-j 2 pi f / rate) into the transfer function and returns its size in decibels.
// The denominator starts at 1 and a0 is not read, so the coefficients must already be divided by
// a0. At half the sample rate z is -1, which leaves (b0 - b1 + b2) / (1 - a1 + a2).
double responseDb (const BiquadRBJ::Coefficients& c, double frequency, double sampleRate)
{
    const auto z = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate);
    const auto h = (c.b0 + c.b1 * z + c.b2 * z * z) / (1.0 + c.a1 * z + c.a2 * z * z);
    return 20.0 * std::log10 (std::abs (h));
}
} // namespace

TEST (SmootherGeneric, CoversNinetyNinePercentOfAJumpInItsTime)
{
    struct Case
    {
        double ms, rate;
        int steps;
    };
    // The step count is the time multiplied by the rate: 20 ms at 44100 Hz is 0.020 * 44100 = 882
    // steps, after which 0.01 of the jump from 0 to 1 is left.
    const Case cases[] = { { 20.0, 44100.0, 882 }, { 20.0, 48000.0, 960 }, { 5.0, 96000.0, 480 } };
    for (const auto& c : cases)
    {
        SmootherGeneric<double> smoother (c.ms);
        smoother.init (c.rate);
        double value = 0;
        for (int i = 0; i < c.steps; ++i)
            value = smoother.step (1.0);
        EXPECT_NEAR (1.0 - value, 0.01, 1.0e-4) << c.ms << " ms at " << c.rate;
    }

    SmootherGeneric<double> instant (0.0, 0.25);
    instant.init (48000.0);
    EXPECT_EQ (instant.step (0.75), 0.75);
}

TEST (SmootherGeneric, LandsExactlyOnItsTargetWithoutSubnormals)
{
    SmootherGeneric<double> smoother (20.0, 1.0);
    smoother.init (44100.0);
    // Ten seconds are 500 spans of 882 steps. If the value only shrank to 1 % per span, it would
    // enter the subnormal range near 1e-308 after about 154 spans, so the loop is long enough to
    // show that it snaps to 0 before that.
    for (int i = 0; i < 441000; ++i)
        ASSERT_FALSE (isSubnormal (smoother.step (0.0))) << "step " << i;
    EXPECT_EQ (smoother.getCurrent(), 0.0);

    for (int i = 0; i < 44100; ++i)
        smoother.step (0.3);
    // Exact equality needs the snap on the way up too, since a value that only covers a fraction
    // of the remaining distance may stop a rounding step short.
    EXPECT_EQ (smoother.getCurrent(), 0.3);
}

namespace
{
// Targets that jump, creep by less than the snapping distance and stay put, through a pair smoother and two scalar
// ones; the number of samples where a lane differs from its scalar smoother.
template<typename Pair>
int pairStepsUnlikeScalarSteps()
{
    SmootherGeneric<Pair> pair (20.0, Pair (0.0, 1.0));
    SmootherGeneric<double> left (20.0, 0.0), right (20.0, 1.0);
    pair.init (48000.0);
    left.init (48000.0);
    right.init (48000.0);

    const std::pair<double, double> targets[] = { { 1.0, 0.0 }, { 1.0, 0.5 }, { 1.0 + 1.0e-16, 0.5 }, { 0.2, -3.0 } };
    int unequal = 0;
    for (int i = 0; i < 48000; ++i)
    {
        const auto [l, r] = targets[(size_t)(i / 12000)];
        const auto y = pair.step (Pair (l, r));
        unequal += y.left() == left.step (l) && y.right() == right.step (r) ? 0 : 1;
    }
    // The right lane must also have landed exactly on its last target. If it has not, -1 makes the
    // caller's comparison with 0 fail even when no sample differed.
    return pair.getCurrent().right() == -3.0 ? unequal : -1;
}
} // namespace

TEST (SmootherGeneric, PairStepsEachLaneAsTheScalarSmoother)
{
    // Each lane of the pair gives the scalar smoother's values bit for bit, its snaps included, on the pair type this
    // processor runs and on the portable one.
    EXPECT_EQ (pairStepsUnlikeScalarSteps<DoublePair>(), 0);
    EXPECT_EQ (pairStepsUnlikeScalarSteps<afw::dsp::ScalarDoublePair>(), 0);
}

TEST (PeakFollower, AttacksAndReleasesInTheirTimes)
{
    PeakFollower follower (10.0, 100.0);
    follower.setSampleRate (48000.0);

    double x = 0;
    for (int i = 0; i < 480; ++i)
    {
        // process overwrites its argument with the envelope, so the input has to be set again
        // before each call.
        x = 1.0;
        follower.process (x);
    }
    EXPECT_NEAR (x, 0.99, 1.0e-3);

    for (int i = 0; i < 4800; ++i)
    {
        x = 0.0;
        follower.process (x);
    }
    // The release starts from about 0.99 and 4800 samples are its 100 ms, so 1 % of that is left:
    // 0.99 * 0.01 = 0.0099.
    EXPECT_NEAR (follower.getEnvelope(), 0.0099, 1.0e-3);

    // Decays to exactly zero, never through subnormals.
    for (int i = 0; i < 480000; ++i)
    {
        x = 0.0;
        follower.process (x);
        ASSERT_FALSE (isSubnormal (x));
    }
    EXPECT_EQ (follower.getEnvelope(), 0.0);

    // Equal input: nothing to do.
    x = 0.0;
    EXPECT_FALSE (follower.process (x));

    // Without times the follower takes on its input at once, sign included. The result is true
    // although x stays at -3.5, because the envelope had to move there.
    PeakFollower instant;
    instant.setSampleRate (48000.0);
    x = -3.5;
    EXPECT_TRUE (instant.process (x));
    EXPECT_EQ (x, -3.5);
}

TEST (BiquadRBJ, ResponsesMatchTheCookbookShapes)
{
    const double rate = 48000.0;
    const double nyquist = rate / 2;
    // An RBJ low- or high-pass has |H| = Q at its frequency; here Q = 1 / (2 sinh (ln 2 / 2 / q)).
    struct Case
    {
        int type;
        double frequency, q, gainDb, probe, expectedDb;
    };
    // The probes sit where the shapes are known: 1 Hz for the level near zero frequency, nyquist
    // for the top end and the filter's own frequency between. A shelf has half its decibels at its
    // frequency, so 6 dB gives 3. For the high-pass with q = 0.5 the sinh is 0.75, so Q = 1 / 1.5
    // and the response is 20 log10 (0.6667) = -3.5218 dB.
    const Case cases[] = {
        { BiquadRBJ::peaking, 1000.0, 1.0, 6.0, 1000.0, 6.0 },
        { BiquadRBJ::peaking, 1000.0, 1.0, 6.0, 1.0, 0.0 },
        { BiquadRBJ::peaking, 1000.0, 1.0, 6.0, nyquist, 0.0 },
        { BiquadRBJ::lowShelf, 1000.0, 0.5, 6.0, 1.0, 6.0 },
        { BiquadRBJ::lowShelf, 1000.0, 0.5, 6.0, 1000.0, 3.0 },
        { BiquadRBJ::lowShelf, 1000.0, 0.5, 6.0, nyquist, 0.0 },
        { BiquadRBJ::highShelf, 1000.0, 0.5, -5.0, 1.0, 0.0 },
        { BiquadRBJ::highShelf, 1000.0, 0.5, -5.0, 1000.0, -2.5 },
        { BiquadRBJ::highShelf, 1000.0, 0.5, -5.0, nyquist, -5.0 },
        { BiquadRBJ::lowPass, 1000.0, 0.707, 0.0, 1.0, 0.0 },
        { BiquadRBJ::lowPass, 1000.0, 0.707, 0.0, 1000.0, -0.1732449 },
        { BiquadRBJ::highPass, 20.0, 0.5, 0.0, nyquist, 0.0 },
        { BiquadRBJ::highPass, 20.0, 0.5, 0.0, 20.0, -3.5218252 },
    };
    for (const auto& c : cases)
    {
        const auto coefficients = BiquadRBJ::calcCoeffs (c.type, c.frequency, c.q, c.gainDb, rate);
        EXPECT_NEAR (responseDb (coefficients, c.probe, rate), c.expectedDb, 1.0e-3)
            << "type " << c.type << " at " << c.probe << " Hz";
    }

    const auto none = BiquadRBJ::calcCoeffs (5, 1000.0, 1.0, 0.0, rate);
    for (auto v : { none.a0, none.a1, none.a2, none.b0, none.b1, none.b2 })
        EXPECT_EQ (v, 0.0);
}

TEST (BiquadRBJ, StaysStableWhenItsFrequencyIsPastNyquist)
{
    // The tube's 20 kHz output low-pass at a 32 kHz session.
    BiquadRBJ lowPass (BiquadRBJ::lowPass, 20000.0, 0.5, 0.0, 32000.0);
    // The 1 kHz tone lies far below the cut, so its peak must stay near 1. A growing filter would
    // break the upper bound, a silent one the lower.
    double largest = 0;
    for (int n = 0; n < 32000; ++n)
    {
        const auto y =
            lowPass.process (DoublePair (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * n / 32000.0)))
                .left();
        largest = std::max (largest, std::abs (y));
    }
    EXPECT_LT (largest, 1.1);
    EXPECT_GT (largest, 0.9);
}

TEST (SaturatorCurves, MatchTheirClosedForms)
{
    // Tube knee: unchanged below 0.285, quadratic to 2.715, slope 5/12 above.
    const std::pair<double, double> knee[] = {
        { -3.0, -3.0 },     { 0.2, 0.2 },       { 0.285, 0.285 },      { 1.0, 0.9386389746 },
        { 1.5, 1.3228125 }, { 2.715, 2.00625 }, { 4.0, 2.5416666667 },
    };
    // For u = 1 the knee takes off (1 - 0.285)^2 * (7/12) / 4.86 = 0.0614, which gives 0.9386.
    for (auto [u, expected] : knee)
        EXPECT_NEAR (TubeCore().knee (DoublePair (u)).left(), expected, 1.0e-9) << u;

    // Tube curve: tanh (1.02 x) below 0, 1.02 x up to 50/51, shoulder up to 2.
    const std::pair<float, float> tube[] = {
        { -4.0f, -0.9994284386f },
        { -1.0f, -0.7698665359f },
        { -0.1f, -0.1016477299f },
        { 0.0f, 0.0f },
        { 0.5f, 0.51f },
        { 50.0f / 51.0f, 1.0f },
        { 1.5f, 1.53f },
        { 2.0f - 1.0f / 51.0f, 2.0f },
        { 3.0f, 2.0f },
    };
    for (auto [x, expected] : tube)
        EXPECT_NEAR (TubeCore::curve (x), expected, 1.0e-6f) << x;

    // Fuzz curve: 1.5 x - 0.5 x^3, clipped at ±1.
    const std::pair<float, float> fuzz[] = {
        { -3.0f, -1.0f }, { -1.0f, -1.0f },  { -0.5f, -0.6875f }, { 0.0f, 0.0f },
        { 0.2f, 0.296f }, { 0.5f, 0.6875f }, { 1.0f, 1.0f },      { 2.0f, 1.0f },
    };
    for (auto [x, expected] : fuzz)
        EXPECT_NEAR (FuzzCore::curve (x), expected, 1.0e-6f) << x;

    // Tape curve: the [7/6] Pade approximant of tanh, which overshoots 1 past about 5.
    const std::pair<double, double> tape[] = {
        { 0.5, 0.462117157260010 }, { 1.0, 0.761594155957405 },        { 2.0, 0.964027591132926 },
        { 5.0, 1.000009754586790 }, { 31.6227766, 1.413802702261333 },
    };
    for (auto [v, expected] : tape)
    {
        // saturate works in place, so each sign starts from a fresh copy. The expected value at 5
        // is above 1 while tanh (5) is 0.99991, so std::tanh cannot stand in for the approximant.
        auto shaped = v;
        SaturatorBase<30, -20>::saturate (shaped);
        EXPECT_NEAR (shaped, expected, 1.0e-9) << v;
        shaped = -v;
        SaturatorBase<30, -20>::saturate (shaped);
        EXPECT_NEAR (shaped, -expected, 1.0e-9) << -v;
    }
}

TEST (SaturatorCurves, TablesHoldTheCurvesAtTheirPoints)
{
    TubeCore tube;
    for (int i = 0; i < 256; ++i)
    {
        const auto x = -4.0f + 6.0f * (float)i / 255.0f;
        ASSERT_NEAR (tube.getCurveTable().processPair (DoublePair (x)).left(), TubeCore::curve (x), 1.0e-6f) << x;
    }
    // Beyond its range the table holds its end values: 100 reads as the curve at 2, and -100 as
    // the curve at -4, about -0.9994.
    EXPECT_EQ (tube.getCurveTable().processPair (DoublePair (100.0)).right(), 2.0f);
    EXPECT_NEAR (tube.getCurveTable().processPair (DoublePair (-100.0)).right(), TubeCore::curve (-4.0f), 1.0e-6f);

    FuzzCore fuzz;
    for (int i = 0; i < 129; ++i)
    {
        const auto x = -1.0f + 2.0f * (float)i / 128.0f;
        ASSERT_NEAR (fuzz.getCurveTable().processPair (DoublePair (x)).left(), FuzzCore::curve (x), 1.0e-6f) << x;
    }
    EXPECT_EQ (fuzz.getCurveTable().processPair (DoublePair (7.0)).right(), 1.0f);
    EXPECT_EQ (fuzz.getCurveTable().processPair (DoublePair (-7.0)).right(), -1.0f);
}

TEST (DriveGains, FollowASmoothedDriveAtTheExactValues)
{
    // The drive as the cores smooth it: jumps to new targets every 16 samples, slow and fast moves, and a hold.
    DriveGains<56, -24> gains;
    SmootherGeneric<double> smoother (20.0);
    smoother.init (44100.0);
    double worst = 0.0;
    for (int n = 0; n < 200000; ++n)
    {
        const auto target = n < 150000 ? 0.5 + 0.5 * std::sin (n * (n < 50000 ? 1.0e-4 : 3.0e-3)) : 0.25;
        const auto drive = smoother.step (n % 16 == 0 ? std::round (target * 64.0) / 64.0 : smoother.getCurrent());
        gains.update (drive);
        // The errors are relative, so a large input gain and a small make-up gain count alike. The
        // exponentials are 10^(56 * drive / 20) and 10^(-24 * drive / 20): at drive 1 the input
        // gain is about 631 and the make-up about 0.063.
        worst = std::max ({ worst, std::abs (gains.getInput() / std::exp (56.0 * 0.11512925464970229 * drive) - 1.0),
                            std::abs (gains.getMakeUp() / std::exp (-24.0 * 0.11512925464970229 * drive) - 1.0) });
    }
    EXPECT_LT (worst, 5.0e-10);
}

TEST (CurveTable, ReadsAsJuceLookupTableTransformBitForBit)
{
    // Both curves' tables against JUCE's float table, inside, at and beyond their ranges.
    struct Case
    {
        float (*curve) (float);
        float minimum, maximum;
        size_t points;
    };
    const Case cases[] = { { TubeCore::curve, -4.0f, 2.0f, 256 }, { FuzzCore::curve, -1.0f, 1.0f, 129 } };
    for (const auto& c : cases)
    {
        CurveTable table;
        table.initialise (c.curve, c.minimum, c.maximum, c.points);
        juce::dsp::LookupTableTransform<float> reference (c.curve, c.minimum, c.maximum, c.points);
        // The step is no whole fraction of the tables' spacings, 6/255 and 2/128, so the reads
        // fall at changing places between the points.
        for (double x = -6.0; x <= 6.0; x += 0.000731)
        {
            const auto y = table.processPair (DoublePair (x, -0.5 * x));
            ASSERT_EQ (y.left(), (double)reference.processSample ((float)x)) << x;
            ASSERT_EQ (y.right(), (double)reference.processSample ((float)(-0.5 * x))) << x;
        }
        // The loop's steps pass over the exact ends of the ranges, so these are read on their own.
        for (auto edge : { c.minimum, c.maximum })
            EXPECT_EQ (table.processPair (DoublePair (edge)).left(), (double)reference.processSample (edge));
    }
}
