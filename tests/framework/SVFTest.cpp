/*
 * Checks the state variable filter from several sides: the response it renders, the magnitude
 * function used to draw it, its states, and the separate bell and shelf steps that run on several
 * lanes. Settings pass through setters and become coefficients at update; the coefficients then
 * drive either processSample and process, which keep the states inside the filter, or static steps
 * whose states the caller owns. Rendered responses are compared with the drawn ones, and the
 * static steps with the filter's own output. Some comparisons are bit for bit, others allow a
 * stated error.
 */
#include "afw_dsp/SVF.h"
#include "afw_dsp/simd/FloatPair.h"
#include "support/SineResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <type_traits>
#include <vector>

using afw::dsp::SVFType;
using Svf = afw::dsp::SVF<float>;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Builds a filter ready to run. The setters only store their values, so update has to come last,
// and after prepare, because the coefficients depend on the sample rate.
Svf makeFilter (double rate, SVFType type, float cutoff, float q, float gainDb = 0.0f)
{
    Svf f;
    f.prepare ({ rate, 512, 1 });
    f.setType (type);
    f.setCutoffFrequency (cutoff);
    f.setResonance (q);
    f.setGain (gainDb);
    f.update();
    return f;
}

// Clears the states first, so that the ringing of an earlier measurement does not leak into this
// one. The coefficients stay, so one filter can be measured at many frequencies.
std::complex<double> measure (Svf& f, double frequency, double rate)
{
    f.reset();
    return tf::measureSineResponse (
        [&f] (float* samples, int n)
        {
            // Wraps the caller's samples without copying them, so the filter writes its output
            // straight back into the measured buffer.
            juce::dsp::AudioBlock<float> block (&samples, 1, static_cast<size_t> (n));
            f.process (juce::dsp::ProcessContextReplacing<float> (block));
        },
        frequency, rate, 0.25f);
}

float drawnDb (const Svf::FilterInfo& info, double frequency)
{
    // The magnitude function takes points in the Laplace plane. A steady sine of frequency f sits
    // on the imaginary axis at 2 * pi * f.
    const std::complex<float> s{ 0.0f, static_cast<float> (2.0 * pi * frequency) };
    float db = 0.0f;
    Svf::computeMagnitudeForLaplaceArray (&db, &s, 1, info);
    return db;
}

const char* typeName (SVFType type)
{
    // Indexed by the enumerator's numeric value, so the names must stay in the order of SVFType,
    // and a new type needs an entry here.
    static const char* names[]{ "low-pass", "band-pass", "high-pass", "bell", "low shelf", "high shelf" };
    return names[static_cast<int> (type)];
}
} // namespace

TEST (SVF, NewFilterHoldsStatedDefaults)
{
    const Svf f;
    const auto info = f.getFilterInfo();
    EXPECT_EQ (info.type, SVFType::lowPass);
    EXPECT_FLOAT_EQ (info.cutoffFrequency, 1000.0f);
    EXPECT_FLOAT_EQ (info.resonance, 0.70710677f);
    EXPECT_FLOAT_EQ (info.A, 1.0f);
    EXPECT_FLOAT_EQ (info.m0, -1.0f);
    EXPECT_FLOAT_EQ (info.m1, -1.0f);
    EXPECT_FLOAT_EQ (info.m2, -1.0f);
    // The double filter must hold the default to double precision. The float constant widened to
    // double would fail this check.
    EXPECT_DOUBLE_EQ (afw::dsp::SVF<double>().getResonance(), 0.7071067811865475);

    // Coefficients are ready at construction: a -3 dB Butterworth point at 1 kHz for 44.1 kHz.
    auto ready = Svf();
    ready.prepare ({ 44100.0, 512, 1 });
    // Neither a setter nor update was called, so prepare alone has to adapt the coefficients to
    // the rate. The gain of 0.7071 at the cutoff is 20 * log10 (0.7071) = -3.01 dB.
    EXPECT_NEAR (tf::gainToDb (measure (ready, 1000.0, 44100.0)), -3.01, 0.02);
}

// The magnitude function is what the filter renders: within 0.5 dB (in practice far closer)
// from 20 Hz to 20 kHz, for every type, with and without gain, near and far from Nyquist.
TEST (SVF, MagnitudeFunctionMatchesRenderedResponseForEveryType)
{
    struct Case
    {
        SVFType type;
        double rate;
        float cutoff, q, gainDb;
    };

    const Case cases[]{
        { SVFType::lowPass, 48000.0, 1000.0f, 0.7071f, 0.0f },   { SVFType::lowPass, 44100.0, 12000.0f, 4.0f, 0.0f },
        { SVFType::bandPass, 48000.0, 300.0f, 2.0f, 0.0f },      { SVFType::bandPass, 96000.0, 15000.0f, 0.5f, 0.0f },
        { SVFType::highPass, 48000.0, 2000.0f, 0.7071f, 0.0f },  { SVFType::highPass, 44100.0, 80.0f, 3.0f, 0.0f },
        { SVFType::bell, 48000.0, 1000.0f, 1.0f, 12.0f },        { SVFType::bell, 44100.0, 9000.0f, 4.0f, -15.0f },
        { SVFType::lowShelf, 48000.0, 200.0f, 0.7071f, 9.0f },   { SVFType::lowShelf, 44100.0, 5000.0f, 1.5f, -12.0f },
        { SVFType::highShelf, 48000.0, 3000.0f, 0.7071f, 6.0f }, { SVFType::highShelf, 96000.0, 400.0f, 2.0f, -9.0f },
    };

    for (const auto& c : cases)
    {
        auto filter = makeFilter (c.rate, c.type, c.cutoff, c.q, c.gainDb);
        const auto info = filter.getFilterInfo();
        auto analog = info;
        // A rate of zero selects the analog form, which knows nothing of the digital filter's
        // frequency warping. Its deviation is only printed, not checked.
        analog.sampleRate = 0.0; // the analog prototype, for comparison
        double worst = 0.0, analogWorst = 0.0;

        // Steps of a sixth of an octave: 20, 22.4, 25.2 Hz and so on. The last point is near 18.2
        // kHz, as the next would be 20.48 kHz.
        for (auto f = 20.0; f <= 20000.0 * 1.001; f *= std::pow (2.0, 1.0 / 6.0))
        {
            const auto rendered = tf::gainToDb (measure (filter, f, c.rate));

            if (rendered < -100.0)
                continue; // below what a float rendering resolves

            // Both values are in decibels, so the difference is a ratio of gains and the limit
            // weighs equally in the pass band and far down the slope.
            const auto deviation = drawnDb (info, f) - rendered;
            EXPECT_NEAR (deviation, 0.0, 0.5) << typeName (c.type) << " cutoff " << c.cutoff << " at " << f << " Hz";
            worst = std::max (worst, std::abs (deviation));
            analogWorst = std::max (analogWorst, std::abs (drawnDb (analog, f) - rendered));
        }

        std::printf ("SVF %-10s fs %6.0f cutoff %5.0f Q %.2f gain %+5.1f dB: worst |drawn - rendered| %.5f dB "
                     "(analog prototype: %.2f dB)\n",
                     typeName (c.type), c.rate, (double)c.cutoff, (double)c.q, (double)c.gainDb, worst, analogWorst);
    }
}

// Fixed points of the design, in both the drawing and the rendering.
TEST (SVF, BellShelvesAndBandPassReachTheirStatedGains)
{
    struct Anchor
    {
        SVFType type;
        float cutoff, q, gainDb;
        double atHz, expectedDb;
    };

    // At 48 kHz all anchor frequencies lie below the Nyquist frequency of 24 kHz, so each can be
    // rendered as well as drawn.
    constexpr double rate = 48000.0;
    const Anchor anchors[]{
        { SVFType::bell, 1000.0f, 0.7f, 12.0f, 1000.0, 12.0 },      // the bell's centre is its gain
        { SVFType::bell, 4000.0f, 3.0f, -9.0f, 4000.0, -9.0 },      // cuts as well as boosts
        { SVFType::bell, 1000.0f, 0.7f, 12.0f, 20.0, 0.0 },         // and leaves the far band alone
        { SVFType::lowShelf, 500.0f, 0.7071f, 9.0f, 20.0, 9.0 },    // shelf gain below the corner
        { SVFType::lowShelf, 500.0f, 0.7071f, 9.0f, 12000.0, 0.0 }, //
        { SVFType::highShelf, 2000.0f, 0.7071f, -6.0f, 20.0, 0.0 }, //
        { SVFType::highShelf, 2000.0f, 0.7071f, -6.0f, 20000.0, -6.0 },
        { SVFType::bandPass, 700.0f, 4.0f, 0.0f, 700.0, 20.0 * std::log10 (4.0) }, // peak Q at the centre
    };

    for (const auto& a : anchors)
    {
        SCOPED_TRACE (testing::Message() << typeName (a.type) << " gain " << a.gainDb << " at " << a.atHz);
        auto filter = makeFilter (rate, a.type, a.cutoff, a.q, a.gainDb);
        // Drawing and rendering are each held to the stated gain. Comparing them only with each
        // other would miss an error they share.
        EXPECT_NEAR (drawnDb (filter.getFilterInfo(), a.atHz), a.expectedDb, 0.1);
        EXPECT_NEAR (tf::gainToDb (measure (filter, a.atHz, rate)), a.expectedDb, 0.1);
    }

    // The analog form (a record without a sample rate) keeps the same centre gains.
    const Svf::FilterInfo analogBell{ 1000.0f, 0.7f, std::pow (10.0f, 12.0f / 40.0f), 0.0f, 0.0f, 0.0f, SVFType::bell };
    EXPECT_NEAR (drawnDb (analogBell, 1000.0), 12.0, 1.0e-3);
    const Svf::FilterInfo analogBandPass{ 700.0f, 4.0f, 1.0f, 0.0f, 0.0f, 0.0f, SVFType::bandPass };
    // The band-pass peaks at its Q rather than at unity, so Q 4 gives about 12.04 dB.
    EXPECT_NEAR (drawnDb (analogBandPass, 700.0), 20.0 * std::log10 (4.0), 1.0e-3);
}

TEST (SVF, FlatBellPassesInputExactly)
{
    auto filter = makeFilter (48000.0, SVFType::bell, 1000.0f, 2.0f, 0.0f);
    EXPECT_EQ (filter.getFilterInfo().A, 1.0f);
    // With A at 1 the factor m1 vanishes, and nothing is added to the input. That is why the loop
    // below can ask for equal bits instead of a tolerance.
    EXPECT_EQ (filter.getFilterInfo().m1, 0.0f);

    juce::Random random (11);

    for (int i = 0; i < 1000; ++i)
    {
        const auto x = random.nextFloat() * 2.0f - 1.0f;
        ASSERT_EQ (filter.processSample (0, x), x);
    }
}

TEST (SVF, SettersTakeEffectOnlyOnUpdate)
{
    auto changed = makeFilter (48000.0, SVFType::bell, 1000.0f, 0.7071f, 3.0f);
    auto reference = makeFilter (48000.0, SVFType::bell, 1000.0f, 0.7071f, 3.0f);
    // These values are pending only. The impulse response below must still be that of the old
    // settings in every sample.
    changed.setCutoffFrequency (5000.0f);
    changed.setResonance (3.0f);
    changed.setGain (-6.0f);

    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (changed.processSample (0, i == 0 ? 1.0f : 0.0f), reference.processSample (0, i == 0 ? 1.0f : 0.0f));

    changed.update();
    // Both filters have seen the same input and hold the same states here, so a difference in
    // output can only come from the new coefficients.
    EXPECT_NE (changed.processSample (0, 0.5f), reference.processSample (0, 0.5f));
}

TEST (SVF, ResetAndSnapToZeroSetTheStates)
{
    Svf f;
    f.prepare ({ 48000.0, 16, 3 });
    // One value goes into both states of each channel.
    f.reset (0.25f);

    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ (f.getState (ch), (std::array<float, 2>{ 0.25f, 0.25f }));

    // Below 1e-8 in magnitude (inclusive) a state is cleared; above it stays.
    const std::pair<float, float> cases[]{ { 1.1e-8f, 1.1e-8f }, { -1.1e-8f, -1.1e-8f }, { 1.0e-8f, 0.0f },
                                           { -1.0e-8f, 0.0f },   { 0.5e-8f, 0.0f },      { 0.3f, 0.3f } };

    for (const auto& [value, expected] : cases)
    {
        f.reset (value);
        f.snapToZero();
        // Looks at the first state of one channel and the second state of another, so a loop that
        // stops short in either direction is noticed.
        EXPECT_EQ (f.getState (1)[0], expected) << value;
        EXPECT_EQ (f.getState (2)[1], expected) << value;
    }
}

TEST (SVF, BypassedContextLeavesOrCopiesTheBlock)
{
    auto filter = makeFilter (48000.0, SVFType::highPass, 5000.0f, 0.7071f);
    // Input and output start with different contents, so a copy can be told from a block left
    // alone.
    std::vector<float> in (64, 0.5f), out (64, 0.0f);
    auto* inData = in.data();
    auto* outData = out.data();
    juce::dsp::AudioBlock<float> inBlock (&inData, 1, 64), outBlock (&outData, 1, 64);

    juce::dsp::ProcessContextReplacing<float> replacing (inBlock);
    replacing.isBypassed = true;
    filter.process (replacing);
    EXPECT_EQ (in, std::vector<float> (64, 0.5f));

    juce::dsp::ProcessContextNonReplacing<float> nonReplacing (inBlock, outBlock);
    nonReplacing.isBypassed = true;
    filter.process (nonReplacing);
    // With separate blocks a bypass has to copy, since the output would otherwise keep whatever it
    // held before.
    EXPECT_EQ (out, in);
    EXPECT_EQ (filter.getState (0), (std::array<float, 2>{ 0.0f, 0.0f })); // the filter did not run
}

TEST (SVF, MagnitudeIsFiniteForEveryTypeAndDegenerateRecords)
{
    // The points are zero frequency, Nyquist at 48 kHz, a frequency far beyond it, and a NaN. The
    // same points also go through the analog form, where 48 kHz has no special meaning.
    const std::complex<float> points[]{ { 0.0f, 0.0f },
                                        { 0.0f, 2.0f * juce::MathConstants<float>::pi * 24000.0f }, // Nyquist
                                        { 0.0f, 1.0e9f },
                                        { std::numeric_limits<float>::quiet_NaN(), 0.0f } };
    // A compile-time count, because it sizes the result array below.
    constexpr auto count = std::size (points);

    for (int type = 0; type < 6; ++type)
    {
        for (const auto rate : { 0.0, 48000.0 })
        {
            // A resonance of zero makes 1 / q infinite, and A at zero is no valid gain either.
            // Callers may still pass such records, so the result must remain a finite number of
            // decibels.
            for (const auto q : { 0.0f, 0.7071f })
            {
                for (const auto a : { 0.0f, 1.0f, 4.0f })
                {
                    const Svf::FilterInfo info{ 1000.0f, q, a, 0.0f, 0.0f, 0.0f, static_cast<SVFType> (type), rate };
                    float db[count];
                    Svf::computeMagnitudeForLaplaceArray (db, points, count, info);

                    for (size_t i = 0; i < count; ++i)
                        EXPECT_TRUE (std::isfinite (db[i])) << type << " rate " << rate << " q " << q << " A " << a;
                }
            }
        }
    }

    // At Nyquist the filter's own response is exact: a high-pass passes it, a low-pass nulls it.
    const Svf::FilterInfo highPass{ 1000.0f, 0.7071f, 1.0f, 0.0f, 0.0f, 0.0f, SVFType::highPass, 48000.0 };
    // The bilinear mapping puts infinite analog frequency at Nyquist, where a high-pass has unity
    // gain and a low-pass has none. The logarithm of that zero would be minus infinity, so the
    // result is a large negative number that still passes the finite check above.
    EXPECT_NEAR (drawnDb (highPass, 24000.0), 0.0, 1.0e-3);
    const Svf::FilterInfo lowPass{ 1000.0f, 0.7071f, 1.0f, 0.0f, 0.0f, 0.0f, SVFType::lowPass, 48000.0 };
    EXPECT_LT (drawnDb (lowPass, 24000.0), -150.0f);
}

TEST (SVF, DecayToSilenceLeavesNoSubnormals)
{
    struct DecayCase
    {
        SVFType type;
        float cutoff, q;
    };

    // The first case rings longest: its time constant is Q / (pi * f) = 30 / (pi * 60), about 0.16
    // s. Falling by a factor of 1e8 takes roughly 18 of those, near 3 s, which fits well into the
    // rendered ten seconds.
    const DecayCase cases[]{ { SVFType::lowPass, 60.0f, 30.0f },
                             { SVFType::bandPass, 15000.0f, 20.0f },
                             { SVFType::highPass, 18000.0f, 0.5f },
                             { SVFType::bell, 200.0f, 10.0f } };

    const auto isSubnormal = [] (float x) { return std::fpclassify (x) == FP_SUBNORMAL; };
    constexpr double rate = 44100.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (typeName (c.type));
        Svf f;
        f.prepare ({ rate, 512, 2 });
        f.setType (c.type);
        f.setCutoffFrequency (c.cutoff);
        f.setResonance (c.q);
        f.setGain (12.0f);
        f.update();

        juce::AudioBuffer<float> buffer (2, 512);
        juce::Random random (5);
        int subnormals = 0;
        float lastPeak = 1.0f;

        // Ten seconds come to 861 blocks. The first 10 carry noise to excite the filter and the
        // rest are silence.
        for (int block = 0; block < static_cast<int> (10.0 * rate / 512); ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, block < 10 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);

            juce::dsp::AudioBlock<float> audio (buffer);
            f.process (juce::dsp::ProcessContextReplacing<float> (audio));

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    subnormals += isSubnormal (buffer.getSample (ch, i)) ? 1 : 0;

            // Overwritten by each block, so only the peak of the final block counts. The initial 1
            // would fail the check if no block ran.
            lastPeak = buffer.getMagnitude (0, 512);
        }

        EXPECT_EQ (subnormals, 0);
        // The end must be exactly zero, not merely quiet. A decay left to itself passes through
        // the subnormal range on its way down, and arithmetic there is very slow on many
        // processors.
        EXPECT_EQ (lastPeak, 0.0f);

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (f.getState (ch), (std::array<float, 2>{ 0.0f, 0.0f }));
    }
}

// The double instance runs the same algorithm: both render the same sweep alike.
TEST (SVF, DoubleInstanceRendersLikeTheFloatOne)
{
    for (int type = 0; type < 6; ++type)
    {
        afw::dsp::SVF<float> single;
        afw::dsp::SVF<double> twice;
        single.prepare ({ 48000.0, 512, 1 });
        twice.prepare ({ 48000.0, 512, 1 });
        // The enumeration is shared by both instances, so the same cast number selects the same
        // type in each.
        single.setType (static_cast<SVFType> (type));
        twice.setType (static_cast<SVFType> (type));
        single.setCutoffFrequency (2500.0f);
        twice.setCutoffFrequency (2500.0);
        single.setResonance (3.0f);
        twice.setResonance (3.0);
        single.setGain (-7.0f);
        twice.setGain (-7.0);
        single.update();
        twice.update();

        for (int i = 0; i < 2000; ++i)
        {
            // The phase grows with the square of i, so the pitch rises steadily, up to 0.08
            // radians per sample or about 611 Hz at the end. The product starts from a double, so
            // i * i is not formed as an integer.
            const auto x = 0.8 * std::sin (2.0e-5 * i * i);
            ASSERT_NEAR (single.processSample (0, static_cast<float> (x)), twice.processSample (0, x), 1.0e-4)
                << typeName (static_cast<SVFType> (type)) << " sample " << i;
        }
    }
}

// The bell step the peak bank runs (the recursion rearranged to ten operations) stays as close to the exact filter (in
// double) as processSample's float form, from 20 Hz at 96 kHz to near Nyquist, gentle to very resonant, cut and boost:
// measured 1.3 dB further at worst, 10.8 dB closer near Nyquist, and far below audibility everywhere.
TEST (SVF, BellStepRendersWhatProcessSampleRenders)
{
    struct Case
    {
        double rate;
        float cutoff, q, gain;
    };
    const Case cases[] = { { 96000.0, 20.0f, 17.5f, 18.0f },
                           { 96000.0, 20.0f, 0.5f, -18.0f },
                           { 44100.0, 700.0f, 40.0f, 30.0f },
                           { 48000.0, 3000.0f, 2.5f, -30.0f },
                           { 44100.0, 21609.0f, 17.5f, 12.0f } };

    for (const auto& c : cases)
    {
        // Three results are compared: this float filter, the double filter as the reference for
        // the truth, and the bell step with coefficients taken from the float filter.
        auto reference = makeFilter (c.rate, SVFType::bell, c.cutoff, c.q, c.gain);
        afw::dsp::SVF<double> exact;
        exact.prepare ({ c.rate, 512, 1 });
        exact.setType (SVFType::bell);
        exact.setCutoffFrequency (c.cutoff);
        exact.setResonance (c.q);
        exact.setGain (c.gain);
        exact.update();
        const auto coefficients = reference.getBellCoefficients();
        // The bell step keeps no state of its own. The caller owns these two, and they start at
        // zero like the states of a freshly prepared filter.
        float z1 = 0.0f, z2 = 0.0f;
        juce::Random random (5);
        double signal = 0.0, stepError = 0.0, sampleError = 0.0;
        for (int i = 0; i < 96000; ++i)
        {
            const auto x = random.nextFloat() - 0.5f;
            const auto truth = exact.processSample (0, x);
            const auto old = reference.processSample (0, x);
            const auto y = Svf::processBell (coefficients, z1, z2, x);
            // Collects energies, so the quotients below are power ratios and take 10 * log10
            // rather than 20.
            signal += truth * truth;
            stepError += ((double)y - truth) * ((double)y - truth);
            sampleError += ((double)old - truth) * ((double)old - truth);
        }

        const auto stepDb = 10.0 * std::log10 (stepError / signal);
        const auto sampleDb = 10.0 * std::log10 (sampleError / signal);
        std::printf ("bell %g Hz at %g Hz, q %g, %+g dB: step %.1f dB, processSample %.1f dB below the signal\n",
                     (double)c.cutoff, c.rate, (double)c.q, (double)c.gain, stepDb, sampleDb);
        // Less negative means more error. The step may be up to 3 dB worse than processSample, and
        // must in any case stay 85 dB below the signal, so a processSample that got worse could
        // not excuse the step.
        EXPECT_LT (stepDb, sampleDb + 3.0) << c.cutoff << " Hz at " << c.rate;
        EXPECT_LT (stepDb, -85.0) << c.cutoff << " Hz at " << c.rate;
    }
}

// Four bells' coefficients at once (polynomial exp2 and tan) agree with update's (the library's pow and double tan)
// within a few float steps over cutoffs up to the bank's limit of 0.49 times the rate, resonances and gains; a
// resonant bell chain run with them renders the exact chain's output to better than -100 dB (measured: -108 dB). The
// portable lanes give the same bits as this build's.
TEST (SVF, FourBellCoefficientsAtOnceAgreeWithUpdate)
{
    constexpr double rate = 44100.0;
    // The highest cutoff is 0.49 * 44100 = 21609 Hz.
    const float cutoffs[]{ 20.0f, 61.0f, 440.0f, 3000.0f, 11025.0f, 18000.0f, 21609.0f };
    const float resonances[]{ 0.5f, 2.5f, 17.5f, 40.0f };
    const float gains[]{ -30.0f, -7.3f, -0.01f, 0.02f, 4.0f, 18.0f, 30.0f };
    double worst = 0.0;

    for (const auto cutoff : cutoffs)
        for (const auto q : resonances)
            for (size_t g = 0; g + 1 < std::size (gains); ++g)
            {
                // The first two lanes carry the case, with neighbouring gains that differ, so
                // swapped lanes are noticed. The other two hold a flat bell as filling. Seven
                // gains give six pairs, and the inner five gains are tried in both lanes.
                const float cutoff4[]{ cutoff, cutoff, 1000.0f, 1000.0f }, q4[]{ q, q, 1.0f, 1.0f };
                const float gain4[]{ gains[g], gains[g + 1], 0.0f, 0.0f };
                using afw::dsp::FloatPair, afw::dsp::ScalarFloatPair;
                Svf::BellCoefficients fast[4], portable[4];
                Svf::makeBellCoefficients (FloatPair::load (cutoff4), FloatPair::load (q4), FloatPair::load (gain4),
                                           (float)(1.0 / rate), fast);
                Svf::makeBellCoefficients (ScalarFloatPair::load (cutoff4), ScalarFloatPair::load (q4),
                                           ScalarFloatPair::load (gain4), (float)(1.0 / rate), portable);
                // Compares raw bytes, which is stricter than comparing floats: zeros of different
                // sign would count as different. It relies on the structure holding its floats
                // without gaps.
                ASSERT_EQ (std::memcmp (fast, portable, sizeof fast), 0) << cutoff << " Hz, q " << q;

                for (size_t lane = 0; lane < 2; ++lane)
                {
                    // Only the two lanes with real settings are compared, each with a filter built
                    // for its own gain.
                    const auto exact = makeFilter (rate, SVFType::bell, cutoff, q, gain4[lane]).getBellCoefficients();
                    const float expected[]{ exact.gh, exact.kPlusG, exact.twoG, exact.m1 };
                    const float got[]{ fast[lane].gh, fast[lane].kPlusG, fast[lane].twoG, fast[lane].m1 };
                    for (size_t i = 0; i < 4; ++i)
                    {
                        // Relative for coefficients above 1 in magnitude and absolute below. Near
                        // 0 dB m1 is close to zero, and dividing by it would blow up a harmless
                        // rounding difference.
                        const auto error =
                            std::abs ((double)got[i] - expected[i]) / std::max (1.0, std::abs ((double)expected[i]));
                        worst = std::max (worst, error);
                        // Near Nyquist the warping tan magnifies the float rounding of cutoff / rate (a thousandth
                        // of a hertz) about fifty-fold; elsewhere the error stays below 1e-6.
                        EXPECT_LT (error, cutoff > 20000.0f ? 1.0e-5 : 1.0e-6)
                            << cutoff << " Hz, q " << q << ", " << gain4[lane] << " dB, " << i;
                    }
                }
            }

    std::printf ("bell coefficients four at once against update: worst relative error %.2e\n", worst);

    // Three resonant bells in series, exact and fast coefficients, on noise.
    const float chainCutoffs[]{ 45.0f, 2000.0f, 19000.0f }, chainQs[]{ 17.5f, 9.0f, 17.5f },
        chainGains[]{ 18.0f, -18.0f, 12.0f };
    Svf::BellCoefficients fast[4];
    // Three bells fill three lanes. The fourth gets a flat bell, and its coefficients are not
    // used.
    const float padCutoff[]{ chainCutoffs[0], chainCutoffs[1], chainCutoffs[2], 1000.0f };
    const float padQ[]{ chainQs[0], chainQs[1], chainQs[2], 1.0f },
        padGain[]{ chainGains[0], chainGains[1], chainGains[2], 0.0f };
    Svf::makeBellCoefficients (afw::dsp::FloatPair::load (padCutoff), afw::dsp::FloatPair::load (padQ),
                               afw::dsp::FloatPair::load (padGain), (float)(1.0 / rate), fast);

    // Indexed by path (exact, then fast), bell, and state. The two paths must not share states, or
    // their difference would lose its meaning.
    float z[2][3][2]{};
    juce::Random random (4);
    double signal = 0.0, difference = 0.0;
    for (int i = 0; i < 44100; ++i)
    {
        float y[2];
        y[0] = y[1] = random.nextFloat() - 0.5f;
        for (size_t k = 0; k < 3; ++k)
        {
            // Only the coefficients are taken from this temporary filter. The running states are
            // in z, so building it anew for every sample loses nothing.
            const auto exact =
                makeFilter (rate, SVFType::bell, chainCutoffs[k], chainQs[k], chainGains[k]).getBellCoefficients();
            // Each bell's output is the next one's input within its own path, so errors of the
            // earlier bells pass through the later, resonant ones.
            y[0] = Svf::processBell (exact, z[0][k][0], z[0][k][1], y[0]);
            y[1] = Svf::processBell (fast[k], z[1][k][0], z[1][k][1], y[1]);
        }
        signal += (double)y[0] * y[0];
        difference += ((double)y[1] - y[0]) * ((double)y[1] - y[0]);
    }

    const auto differenceDb = 10.0 * std::log10 (difference / signal);
    std::printf ("resonant bell chain, fast against exact coefficients: %.1f dB below the signal\n", differenceDb);
    EXPECT_LT (differenceDb, -100.0);
}

// The shelves' step, run on a stereo pair in one register (or on one channel), gives what processSample gives for
// each channel, bit for bit, with the settings moving between chunks.
TEST (SVF, ShelfStepMatchesProcessSampleForEachChannel)
{
    for (const auto type : { SVFType::lowShelf, SVFType::highShelf })
    {
        SCOPED_TRACE (typeName (type));
        // Both filters get the same settings throughout. One runs processSample, and the other
        // lends its coefficients and states to the shelf step.
        Svf reference, stepped;
        for (auto* f : { &reference, &stepped })
        {
            f->prepare ({ 48000.0, 64, 2 });
            f->setType (type);
        }

        juce::Random random (8);
        for (int chunk = 0; chunk < 64; ++chunk)
        {
            for (auto* f : { &reference, &stepped })
            {
                // Over the 64 chunks the cutoff climbs from 200 to 5870 Hz, the resonance from 0.5
                // to 1.76 and the gain from -12 to 13.2 dB, so both cut and boost are covered.
                f->setCutoffFrequency (200.0f + 90.0f * (float)chunk);
                f->setResonance (0.5f + 0.02f * (float)chunk);
                f->setGain (-12.0f + 0.4f * (float)chunk);
                f->update();
            }

            // Read once per chunk, after update: the copy would be stale if the settings moved
            // within the chunk.
            const auto c = stepped.getShelfCoefficients();
            // Both lane types: the portable one is what processors without SSE run.
            afw::dsp::ScalarFloatPair scalar1 (stepped.state1 (0), stepped.state1 (1)),
                scalar2 (stepped.state2 (0), stepped.state2 (1));
#if JUCE_USE_SSE_INTRINSICS
            // Starts from the same values as the portable lanes. The one-channel calls below
            // advance the states inside the filter, which in turn seed the lanes of the next
            // chunk.
            afw::dsp::SseFloatPair sse1 (scalar1.left(), scalar1.right()), sse2 (scalar2.left(), scalar2.right());
#endif
            for (int i = 0; i < 16; ++i)
            {
                // Noise on the left and a quieter sine on the right, so that exchanged or mixed
                // lanes cannot go unnoticed. The sine's phase runs on across chunks.
                const auto left = random.nextFloat() - 0.5f, right = 0.3f * std::sin (0.1f * (float)(chunk * 16 + i));
                const auto expectedLeft = reference.processSample (0, left);
                const auto expectedRight = reference.processSample (1, right);
                // Takes the states by reference, so each lane type advances its own pair from
                // sample to sample.
                const auto checkPair = [&] (auto& z1, auto& z2)
                {
                    using Lanes = std::decay_t<decltype (z1)>;
                    const auto y = Svf::processShelf (c, z1, z2, Lanes (left, right));
                    EXPECT_EQ (y.left(), expectedLeft);
                    EXPECT_EQ (y.right(), expectedRight);
                };
                checkPair (scalar1, scalar2);
#if JUCE_USE_SSE_INTRINSICS
                checkPair (sse1, sse2);
#endif
                // An assertion inside the lambda would leave only the lambda. This check ends the
                // test at the first differing sample, before the error spreads through the states.
                ASSERT_FALSE (HasFailure());
                ASSERT_EQ (Svf::processShelf (c, stepped.state1 (0), stepped.state2 (0), left), expectedLeft);
                ASSERT_EQ (Svf::processShelf (c, stepped.state1 (1), stepped.state2 (1), right), expectedRight);
            }
        }
    }
}

// Two shelves in series over a stereo pair on four lanes give, on both lane types, what each channel gives through the
// first shelf and then the second one sample at a time, bit for bit, states included; chunk lengths down to one.
TEST (SVF, ShelvesInSeriesOnFourLanesMatchEachChannelThroughBothShelves)
{
    // The gain is passed as 10^(dB / 40), so 9 dB becomes about 1.679 and, on the next line, -7 dB
    // about 0.668. The third argument is the inverse of the resonance.
    const auto low = Svf::makeShelfCoefficients (false, std::pow (10.0f, 9.0f / 40.0f), 1.0f / 0.7f, 0.02f);
    const auto high = Svf::makeShelfCoefficients (true, std::pow (10.0f, -7.0f / 40.0f), 1.0f / 0.7f, 0.4f);

    // The argument serves only to name the lane type, so one body tests both implementations.
    const auto check = [&] (auto lanesType)
    {
        using Lanes = decltype (lanesType);
        float reference[2][4]{}; // z1 and z2 of: low left, low right, high left, high right
        // The lanes follow the same order as the reference array and live outside the loop, so the
        // states carry over from one chunk to the next.
        Lanes z1 (0.0f), z2 (0.0f);
        juce::Random random (4);

        // Chunks of one sample come both in the middle and at the end. A state left wrong by so
        // short a chunk shows up either in the next chunk or in the comparison of states.
        for (const size_t length : { 16u, 1u, 2u, 33u, 1u })
        {
            std::vector<float> left (length), right (length);
            for (size_t i = 0; i < length; ++i)
            {
                left[i] = 2.0f * random.nextFloat() - 1.0f;
                right[i] = 0.5f * std::sin (0.3f * (float)i);
            }
            // Copied before the call below, which overwrites left and right in place.
            auto expectedLeft = left, expectedRight = right;
            for (size_t c = 0; c < 2; ++c)
                for (auto& x : c == 0 ? expectedLeft : expectedRight)
                {
                    // Each channel is run on its own, and every sample passes the low shelf before
                    // the high one. A shelf depends only on its own input and states, so this
                    // equals filtering the whole chunk twice.
                    x = Svf::processShelf (low, reference[0][c], reference[1][c], x);
                    x = Svf::processShelf (high, reference[0][2 + c], reference[1][2 + c], x);
                }

            Svf::processShelvesInSeries (low, high, left.data(), right.data(), length, z1, z2);
            ASSERT_EQ (left, expectedLeft) << length;
            ASSERT_EQ (right, expectedRight) << length;

            float states[2][4];
            z1.store (states[0]);
            z2.store (states[1]);
            // Matching output alone could hide a state that goes wrong at the end of the chunk, so
            // all four lanes of both states are compared after every length.
            for (size_t k = 0; k < 2; ++k)
                ASSERT_TRUE (std::equal (states[k], states[k] + 4, reference[k])) << length;
        }
    };

    check (afw::dsp::ScalarFloatPair{});
#if JUCE_USE_SSE_INTRINSICS
    check (afw::dsp::SseFloatPair{});
#endif
}
