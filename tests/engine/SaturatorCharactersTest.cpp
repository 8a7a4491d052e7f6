/*
 * Runs the tape, tube and fuzz characters at 44.1 kHz and compares their output with closed forms,
 * with plainly written versions of the same steps, and with rules such as silence in, silence out.
 * The setDrive overloads turn one drive value into the targets of a character's parts, and
 * forEachCharacter feeds one stereo input to three new characters and passes their outputs to a
 * check. Targets are set after initialisation and approached smoothly, so tests that expect a
 * steady value run for a second and read the last sample.
 */
#include "engine/dsp/drive/FuzzPedal.h"
#include "engine/dsp/drive/Tape.h"
#include "engine/dsp/drive/Tube.h"
#include "engine/dsp/drive/VolumeStereo.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 44100.0;
constexpr int oneSecond = 44100;

// Each character set up as the drive unit sets it for a drive d, with the
// followers at their slowest (time factor 0.1 or more).
void setDrive (Tape& tape, double d)
{
    tape.getCore().setDriveTarget (d);
    tape.getCore().setMixTarget (std::sqrt (d));
    tape.getHighShelf().setGainDb (-5.0 * d);
}

void setDrive (Tube& tube, double d)
{
    // k falls with the drive until d = 0.7 and then stays at 0.1, so the follower's times do not
    // reach 0. At d = 0.5 it is 0.3, which gives an attack of 0.009 and a release of 0.015.
    const auto k = std::max (0.8 - d, 0.1);
    tube.getCore().setDriveTarget (d);
    tube.getCore().setMixTarget (std::pow (d, 0.3));
    tube.getLowPass().setFrequency (20000.0 - 7000.0 * d);
    tube.getCore().getReductionFollower().setAttackRelease (3.0 * k / 100.0, 5.0 * k / 100.0);
}

void setDrive (FuzzPedal& fuzz, double d)
{
    const auto k = std::max (0.8 - d, 0.1);
    fuzz.getCore().setDriveTarget (d);
    fuzz.getCore().setAsymmetry (0.5);
    // An attack of 0 lets the follower rise at once, and the release goes from 2.4 at d = 0 to 0.3
    // from d = 0.7 on. No mix target is set here, unlike for the other two.
    fuzz.getCore().getRatioFollower().setAttackRelease (0.0, 3.0 * k);
}

// Runs every character over the same stereo input and hands each output pair
// to the check.
template<typename Check>
void forEachCharacter (double drive, const std::vector<std::pair<double, double>>& input, Check check)
{
    Tape tape;
    Tube tube;
    FuzzPedal fuzz;
    const std::pair<const char*, MixableEffectBase*> characters[] = { { "tape", &tape },
                                                                      { "tube", &tube },
                                                                      { "fuzz", &fuzz } };
    for (auto [name, character] : characters)
        character->initialize (rate, 2, 512);
    setDrive (tape, drive);
    setDrive (tube, drive);
    setDrive (fuzz, drive);

    for (size_t n = 0; n < input.size(); ++n)
    {
        const DoublePair x (input[n].first, input[n].second);
        for (auto [name, y] : { std::pair{ "tape", tape.process (x) }, std::pair{ "tube", tube.process (x) },
                                std::pair{ "fuzz", fuzz.process (x) } })
            check (name, n, y.left(), y.right());
    }
}

std::vector<std::pair<double, double>> noise (size_t length, double amplitude, int seed)
{
    juce::Random random (seed);
    std::vector<std::pair<double, double>> x (length);
    for (auto& [l, r] : x)
    {
        // nextDouble lies in [0, 1), so the values run from -amplitude up to amplitude. Left and
        // right take turns drawing from one generator: the channels differ, and the same seed
        // gives the same signal again.
        l = amplitude * (random.nextDouble() * 2.0 - 1.0);
        r = amplitude * (random.nextDouble() * 2.0 - 1.0);
    }
    return x;
}

// The tube character in its first, straightforward form: the knee with its divisions, the reduction in decibels
// through the follower, and the library's log and exp for each channel. The fast form is measured against it.
class ReferenceTube
{
public:
    // Keeps a reference to the table and no copy, so the tube that owns it must outlive this
    // object. Reading the same table keeps the interpolation error out of the comparison.
    explicit ReferenceTube (const CurveTable& tableToUse)
        : table (tableToUse)
    {
        driveSmoother.init (rate);
        mixSmoother.init (rate);
        follower.setSampleRate (rate);
        for (auto* filter : { &biasLowPass, &dcHighPass, &lowPass })
            filter->setSampleRate (rate);
        volume.initialize (rate, 2, 0);
    }

    // As setDrive (Tube&, d) and the drive unit's output volume.
    void setDrive (double d, double volumeGain)
    {
        const auto k = std::max (0.8 - d, 0.1);
        driveTarget = d;
        mixTarget = std::pow (d, 0.3);
        lowPass.setFrequency (20000.0 - 7000.0 * d);
        follower.setAttackRelease (3.0 * k / 100.0, 5.0 * k / 100.0);
        volume.setTargetGain (volumeGain);
    }

    DoublePair process (DoublePair x)
    {
        gains.update (driveSmoother.step (driveTarget));
        // The mix smoother moves on twice per sample, first for the left lane and then for the
        // right, so it lands in half the samples. The left step is a statement of its own because
        // C++ does not fix the order in which call arguments are evaluated.
        const auto mixLeft = mixSmoother.step (mixTarget);
        const auto mix = DoublePair (mixLeft, mixSmoother.step (mixTarget));

        const auto u = DoublePair (knee (x.left() * gains.getInput()), knee (x.right() * gains.getInput()));
        // The bias is half the slow level of the driven signal and counts only below 0. A steady u
        // of -1 settles at v = -1.5, while a steady positive u is left as it is.
        const auto v = u + DoublePair (0.5) * min (biasLowPass.process (u), DoublePair (0.0));
        const auto w = table.processPair (v);
        // The follower smooths the decibels that the curve takes off, not the signal. Once it has
        // settled, v multiplied by the gain is the curve's output: v = 4 and w = 2 give 6.02 dB, a
        // gain of 0.5 and so 2 again. While it lags, v passes with the earlier gain.
        const auto reduction =
            follower.process (DoublePair (decibels (v.left(), w.left()), decibels (v.right(), w.right())), envelope);
        const auto gain =
            DoublePair (std::pow (10.0, -reduction.left() / 20.0), std::pow (10.0, -reduction.right() / 20.0));
        const auto y = mix * (v * gain * DoublePair (gains.getMakeUp())) + (DoublePair (1.0) - mix) * x;
        // The volume works on the cross-faded signal and the two filters come last, so they act on
        // the dry part as well.
        return lowPass.process (dcHighPass.process (volume.process (y)));
    }

private:
    static double knee (double u)
    {
        if (u < 0.285)
            return u;
        // 4.86 is twice the knee's width of 2.43, which brings the slope from 1 down to 5/12 at
        // the upper end. Both branches give 2.00625 at 2.715, so the curve has no step or kink
        // there.
        if (u <= 2.715)
            return u + (u - 0.285) * (u - 0.285) * (-7.0 / 12.0) / 4.86;
        return 1.5 + (u - 1.5) * 5.0 / 12.0;
    }

    static double decibels (double v, double w)
    {
        // The floors keep silence out of the logarithm and the division: 0 against 0 gives 1e-5 /
        // 1e-5 and so 0 dB, no reduction.
        return 20.0 * std::log10 (std::max (std::abs (v), 1.0e-5) / std::max (std::abs (w), 1.0e-5));
    }

    const CurveTable& table;
    double driveTarget = 0.0, mixTarget = 0.0;
    SmootherGeneric<double> driveSmoother{ 20.0 }, mixSmoother{ 20.0 };
    DriveGains<56, -24> gains;
    PeakFollower follower;
    DoublePair envelope{ 0.0 };
    BiquadRBJ biasLowPass{ BiquadRBJ::lowPass, 10.0, 0.707 }, dcHighPass{ BiquadRBJ::highPass, 20.0, 0.5 },
        lowPass{ BiquadRBJ::lowPass, 20000.0, 0.5 };
    VolumeStereo volume;
};
} // namespace

TEST (SaturatorCharacters, TapeShapesTheMeanLevelOfBothChannelsWithOneGain)
{
    // Instant follower, 0 dB shelf and unity volume: the character is its core's curve.
    struct Case
    {
        double drive, left, right, expectedLeft, expectedRight;
    };
    // Both channels get the gain of their mean absolute level. For 0.5 and -0.1 that level is 0.3,
    // and the outputs keep the inputs' ratio of -5. At drive 0 the mix is 0 and 0.7 comes back
    // unchanged.
    const Case cases[] = {
        { 1.0, 0.5, 0.5, 0.106324248070, 0.106324248070 },     { 0.5, 0.1, 0.1, 0.143264509210, 0.143264509210 },
        { 0.5, -0.3, -0.3, -0.296664637396, -0.296664637396 }, { 0.2, 1.0, 1.0, 0.824713793347, 0.824713793347 },
        { 1.0, 0.5, -0.1, 0.167832917008, -0.033566583402 },   { 0.0, 0.7, 0.7, 0.7, 0.7 },
    };
    for (const auto& c : cases)
    {
        Tape tape;
        tape.initialize (rate, 2, 512);
        tape.getCore().setDriveTarget (c.drive);
        tape.getCore().setMixTarget (std::sqrt (c.drive));
        DoublePair y;
        for (int n = 0; n < oneSecond; ++n)
            y = tape.process ({ c.left, c.right });
        const auto l = y.left(), r = y.right();
        EXPECT_NEAR (l, c.expectedLeft, 1.0e-9) << "drive " << c.drive << ", in " << c.left;
        EXPECT_NEAR (r, c.expectedRight, 1.0e-9) << "drive " << c.drive << ", in " << c.right;
    }
}

TEST (SaturatorCharacters, TapeStepMatchesItsStraightforwardForm)
{
    // The tape's step written out plainly: the curve's output over its input through floored levels, the
    // cross-fade with the input and the output volume each a stage of their own, over levels from below the -96 dB
    // floor to far into the curve while the drive moves. The character folds them into one gain per step: the same
    // numbers to within rounding, more than 240 dB below the signal.
    Tape tape;
    tape.initialize (rate, 2, 512);
    // The start values must equal the tape's own, 0 for drive and mix and 1 for the volume, since
    // the outputs are compared from the first sample on.
    SmootherGeneric<double> driveSmoother{ 20.0 }, mixSmoother{ 20.0 }, volumeSmoother{ 20.0, 1.0 };
    for (auto* smoother : { &driveSmoother, &mixSmoother, &volumeSmoother })
        smoother->init (rate);
    DriveGains<30, -20> gains;
    BiquadRBJ shelf{ BiquadRBJ::highShelf, 1000.0, 0.5, 0.0 };
    shelf.setSampleRate (rate);

    const auto floored = [] (double v) { return std::max (std::abs (v), 1.5848931924611134e-5); };
    double worst = 0.0, peak = 0.0;
    for (const auto amplitude : { 1.0e-6, 1.0e-3, 0.3, 4.0 })
    {
        const auto input = noise (4000, amplitude, 3);
        for (size_t n = 0; n < input.size(); ++n)
        {
            if (n % 512 == 0)
            {
                const auto d = (double)((n / 512) % 5) / 4.0;
                setDrive (tape, d);
                tape.getVolume().setTargetGain (1.0 + d);
                shelf.setGainDb (-5.0 * d);
            }
            const auto d = (double)((n / 512) % 5) / 4.0;
            const DoublePair x (input[n].first, input[n].second);

            const auto drive = driveSmoother.step (d);
            const auto mix = mixSmoother.step (std::sqrt (d));
            gains.update (drive);
            const auto driven = (std::abs (x.left()) + std::abs (x.right())) * 0.5 * gains.getInput();
            auto shaped = driven;
            SaturatorBase<30, -20>::saturate (shaped);
            // Below the floor both levels are replaced by the same value, so their ratio is 1 and
            // only the two drive gains remain. Quiet input is thus passed on linearly, and silence
            // does not divide by 0.
            const auto gain = floored (shaped) / floored (driven) * gains.getInput() * gains.getMakeUp();
            const auto cored = DoublePair (mix) * (x * DoublePair (gain)) + DoublePair (1.0 - mix) * x;
            const auto expected = shelf.process (cored * DoublePair (volumeSmoother.step (1.0 + d)));

            const auto y = tape.process (x);
            worst =
                std::max ({ worst, std::abs (y.left() - expected.left()), std::abs (y.right() - expected.right()) });
            peak = std::max ({ peak, std::abs (expected.left()), std::abs (expected.right()) });
        }
    }
    EXPECT_LT (worst, 1.0e-12 * peak);
}

TEST (SaturatorCharacters, TubeStepFollowsKneeBiasAndCurve)
{
    // Steady input, instant followers: x -> mix * curve (knee (x g) + bias) * make-up + (1 - mix) x,
    // where the bias settles at half the (negative) signal. Tolerance covers the table's interpolation.
    struct Case
    {
        double drive, input, expected;
    };
    const Case rows[] = {
        { 0.25, 0.05, 0.1015308741 },  { 0.25, 0.1, 0.2011697413 },
        { 0.25, 0.4, 0.6925198103 },   { 0.25, 2.0, 1.3418125714 },
        { 0.25, -0.1, -0.2473250824 }, { 1.0, -0.5, -0.0630596630 },
        { 1.0, 0.01, 0.1261914521 },   { 0.0, 0.3, 0.3 },
    };
    for (const auto& c : rows)
    {
        Tube::Core core;
        core.init (rate);
        core.setDriveTarget (c.drive);
        core.setMixTarget (std::pow (c.drive, 0.3));
        const auto gain = (double)std::pow (10.0f, (float)(56.0 * c.drive * 0.05));
        const auto makeUp = (double)std::pow (10.0f, (float)(-24.0 * c.drive * 0.05));
        double x = 0;
        // processPair takes the gains and the mix as arguments. The long run is for the bias,
        // which needs time to settle, and only the last output counts.
        for (int n = 0; n < oneSecond; ++n)
            x = core.processPair (DoublePair (c.input), gain, makeUp, DoublePair (std::pow (c.drive, 0.3))).left();
        // Drive 0.25 and input 0.1: the gain 10^0.7 = 5.012 gives 0.5012, the knee 0.4956, the
        // curve 0.5055 and the make-up of 0.5012 then 0.2534. With the mix at 0.25^0.3 = 0.6598
        // the result is 0.1672 + 0.3402 * 0.1 = 0.2012.
        EXPECT_NEAR (x, c.expected, 1.0e-4) << "drive " << c.drive << ", in " << c.input;
    }
}

TEST (SaturatorCharacters, FuzzStepFollowsPreShapingBiasAndCurve)
{
    // Steady input: m = (4 h x^2 + (1 - 0.9 h) x) g, v = m - 0.65 |m|, out = curve (v) * make-up.
    struct Case
    {
        double drive, asymmetry, input, expected;
    };
    const Case cases[] = {
        { 0.0, 0.0, 0.5, 0.2598203125 },   { 0.0, 0.0, -0.5, -0.9567421875 }, { 0.5, 0.5, 0.1, 0.3366865441 },
        { 1.0, 1.0, -0.05, 0.1584893167 }, { 1.0, 0.0, 0.2, 0.1584893167 },   { 0.0, 0.0, 0.05, 0.0262473203 },
    };
    for (const auto& c : cases)
    {
        FuzzPedal::Core core;
        core.init (rate);
        core.setAsymmetry (c.asymmetry);
        const auto gain = (double)std::pow (10.0f, (float)(56.0 * c.drive * 0.05));
        const auto makeUp = (double)std::pow (10.0f, (float)(-16.0 * c.drive * 0.05));
        double x = 0;
        for (int n = 0; n < oneSecond; ++n)
            x = core.shapePair (DoublePair (c.input), gain, makeUp).left();
        // Input -0.5 at drive 0 without asymmetry: m = -0.5, v = -0.5 - 0.325 = -0.825, and the
        // curve gives -0.9567. With full asymmetry at drive 1 the square outweighs the linear part
        // for -0.05, so m is 0.005 * 631 and the output turns positive.
        EXPECT_NEAR (x, c.expected, 1.0e-4) << "drive " << c.drive << ", in " << c.input;
    }
}

TEST (SaturatorCharacters, SilenceGivesSilence)
{
    // Exact equality also rules out a constant offset from the bias stages.
    for (auto drive : { 0.0, 0.5, 1.0 })
        forEachCharacter (drive, std::vector<std::pair<double, double>> (oneSecond),
                          [drive] (const char* name, size_t, double l, double r)
                          {
                              ASSERT_EQ (l, 0.0) << name << " at drive " << drive;
                              ASSERT_EQ (r, 0.0) << name << " at drive " << drive;
                          });
}

TEST (SaturatorCharacters, DecayIntoSilenceEndsWithoutSubnormals)
{
    auto input = noise (oneSecond / 2, 0.8, 11);
    // The noise fills the filters and followers, and resize then appends ten seconds of zero
    // pairs, time for their tails to reach exactly 0 by the last sample.
    input.resize (input.size() + 10 * oneSecond);
    const auto last = input.size() - 1;

    for (auto drive : { 0.3, 0.9 })
        forEachCharacter (drive, input,
                          [&] (const char* name, size_t n, double l, double r)
                          {
                              ASSERT_NE (std::fpclassify (l), FP_SUBNORMAL) << name << " sample " << n;
                              ASSERT_NE (std::fpclassify (r), FP_SUBNORMAL) << name << " sample " << n;
                              if (n == last)
                              {
                                  EXPECT_EQ (l, 0.0) << name;
                                  EXPECT_EQ (r, 0.0) << name;
                              }
                          });
}

TEST (SaturatorCharacters, OutputsStayFiniteForExtremeInput)
{
    const auto inf = std::numeric_limits<double>::infinity();
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<double, double>> cases[] = {
        std::vector<std::pair<double, double>> (4410, { 0.0, 0.0 }),
        std::vector<std::pair<double, double>> (4410, { 1.0e5, 1.0e5 }),
        std::vector<std::pair<double, double>> (4410, { -1.0e5, -1.0e5 }),
        std::vector<std::pair<double, double>> (4410, { 1.0e5, -1.0e5 }),
        noise (4410, 1.0, 1),
        noise (4410, 1.0e5, 2),
        { { nan, 0.5 }, { inf, -inf }, { 0.5, nan }, { 0.25, 0.25 }, { -0.25, -0.25 } },
    };
    for (auto drive : { 0.0, 0.5, 1.0 })
        for (const auto& input : cases)
        {
            // The result is gathered in one flag, so a failing case gives one message and not one
            // for each sample. The NaN case ends in ordinary samples, which show whether NaN has
            // stayed in a filter or follower.
            bool allFinite = true;
            forEachCharacter (drive, input,
                              [&] (const char*, size_t, double l, double r)
                              { allFinite = allFinite && std::isfinite (l) && std::isfinite (r); });
            EXPECT_TRUE (allFinite) << "drive " << drive << ", first input " << input[0].first;
        }
}

TEST (SaturatorCharacters, RunWithoutAllocating)
{
    Tape tape;
    Tube tube;
    FuzzPedal fuzz;
    tape.initialize (rate, 2, 512);
    tube.initialize (rate, 2, 512);
    fuzz.initialize (rate, 2, 512);
    const auto input = noise (2048, 0.5, 4);

    // Counting starts after initialize and noise, which may allocate. Setting the drive is inside
    // the count along with the processing.
    tf::AllocationCounter counter;
    setDrive (tape, 0.6);
    setDrive (tube, 0.6);
    setDrive (fuzz, 0.6);
    for (auto [l, r] : input)
    {
        tape.process ({ l, r });
        tube.process ({ l, r });
        fuzz.process ({ l, r });
    }
    EXPECT_EQ (counter.getCount(), 0);
}

TEST (SaturatorCharacters, TubeMatchesItsStraightforwardForm)
{
    // Noise, a loud low sine and a quiet one, under a held drive and under a drive that moves every 16 samples as
    // the drive unit moves it: the fast tube stays within -120 dB of the output's peak from the straightforward one.
    std::vector<std::pair<double, double>> sine (oneSecond), quiet (oneSecond);
    for (size_t n = 0; n < sine.size(); ++n)
    {
        const auto phase = 2.0 * juce::MathConstants<double>::pi * 110.0 * (double)n / rate;
        sine[n] = { 0.9 * std::sin (phase), -0.9 * std::cos (phase) };
        quiet[n] = { 1.0e-3 * std::sin (phase), 1.0e-3 * std::sin (3.0 * phase) };
    }
    for (const auto& input : { noise (oneSecond, 0.7, 5), sine, quiet })
        for (auto drive : { 0.0, 0.15, 0.6, 1.0, -1.0 })
        {
            Tube tube;
            tube.initialize (rate, 2, 512);
            ReferenceTube reference (tube.getCore().getCurveTable());
            double peak = 0.0, worst = 0.0;
            for (size_t n = 0; n < input.size(); ++n)
            {
                if (n % 16 == 0)
                {
                    // A negative drive sweeps from 0 to 1 and back over the second.
                    const auto d = drive >= 0.0 ? drive : 1.0 - std::abs (1.0 - 2.0 * (double)n / (double)input.size());
                    // A quarter of the way through the sweep d is 1 - |1 - 0.5| = 0.5, and halfway
                    // it is 1. The volume target falls with it from 1 to 0.5, and both forms must
                    // get the same values on the same sample.
                    setDrive (tube, d);
                    tube.getCore().getOutputVolume().setTargetGain (1.0 - 0.5 * d);
                    reference.setDrive (d, 1.0 - 0.5 * d);
                }
                const DoublePair x (input[n].first, input[n].second);
                const auto y = tube.process (x), expected = reference.process (x);
                peak = std::max ({ peak, std::abs (expected.left()), std::abs (expected.right()) });
                worst = std::max (
                    { worst, std::abs (y.left() - expected.left()), std::abs (y.right() - expected.right()) });
            }
            // -120 dB is a millionth of the peak. If the two forms agree exactly, the ratio is 0
            // and gainToDecibels returns its floor of -400.
            EXPECT_LT (juce::Decibels::gainToDecibels (worst / peak, -400.0), -120.0)
                << "drive " << drive << ", peak " << peak;
        }
}
