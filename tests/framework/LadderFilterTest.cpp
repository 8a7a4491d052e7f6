#include "afw_dsp/LadderFilter.h"
#include "support/AllocationCounter.h"
#include "support/SineResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

using afw::dsp::LadderFilterMode;
using Ladder = afw::dsp::LadderFilter<float>;
// The float filter on the portable lanes, which processors without SSE run.
using PortableLadder = afw::dsp::LadderFilter<float, afw::dsp::ScalarFloatPair>;

namespace
{
constexpr double pi = 3.14159265358979323846;

struct ModeCase
{
    LadderFilterMode mode;
    const char* name;
    std::array<double, 5> weights; // ladder input, stages 1 to 4 (before the 1.2 output gain)
    double compensation;
};

const std::vector<ModeCase> allModes{
    { LadderFilterMode::LPF6, "LPF6", { 0, 1, 0, 0, 0 }, 0.5 },
    { LadderFilterMode::LPF12, "LPF12", { 0, 0, 1, 0, 0 }, 0.5 },
    { LadderFilterMode::LPF18, "LPF18", { 0, 0, 0, 1, 0 }, 0.5 },
    { LadderFilterMode::LPF24, "LPF24", { 0, 0, 0, 0, 1 }, 0.5 },
    { LadderFilterMode::HPF6, "HPF6", { 1, -1, 0, 0, 0 }, 0.0 },
    { LadderFilterMode::HPF12, "HPF12", { 1, -2, 1, 0, 0 }, 0.0 },
    { LadderFilterMode::HPF18, "HPF18", { 1, -3, 3, -1, 0 }, 0.0 },
    { LadderFilterMode::HPF24, "HPF24", { 1, -4, 6, -4, 1 }, 0.0 },
    { LadderFilterMode::BPF12, "BPF12", { 0, 0, -1, 1, 0 }, 0.5 },
    { LadderFilterMode::BPF24, "BPF24", { 0, 0, 1, -2, 1 }, 0.5 },
};

bool isLowPass (LadderFilterMode mode)
{
    return static_cast<int> (mode) < 4;
}

// The owner's per-block routine: mode, one generator per parameter, then process.
template<typename Filter = Ladder>
struct LadderRig
{
    LadderRig (double rate, int channels, LadderFilterMode mode, float cutoff, float resonance, float drive)
        : sampleRate (rate)
        , cutoffHz (cutoff)
        , res (resonance)
        , driveValue (drive)
    {
        filter.prepare ({ rate, 512, static_cast<juce::uint32> (channels) });
        filter.setMode (mode);
    }

    void processBlock (float* const* channels, int numChannels, int numSamples)
    {
        filter.generateCutoffCoefficients (cutoffHz, numSamples);
        filter.generateResCoefficients (res, numSamples);
        filter.generateDriveCoefficients (driveValue, numSamples);
        juce::dsp::AudioBlock<float> block (channels, static_cast<size_t> (numChannels),
                                            static_cast<size_t> (numSamples));
        filter.process (juce::dsp::ProcessContextReplacing<float> (block),
                        filter.getCoefficients (static_cast<size_t> (numSamples)));
    }

    std::complex<double> measure (double frequency, float amplitude = 0.01f)
    {
        filter.reset();
        return tf::measureSineResponse ([this] (float* samples, int n) { processBlock (&samples, 1, n); }, frequency,
                                        sampleRate, amplitude);
    }

    Filter filter;
    double sampleRate;
    float cutoffHz, res, driveValue;
};

double gainForDrive (double d)
{
    return 0.6103 * std::pow (d, -2.642) + 0.3903;
}

// The filter's small-signal transfer function, derived in the z domain: four stages
// G = g (1/1.3 + 0.3/1.3 z^-1) / (1 - a1 z^-1) inside a loop whose feedback sees the fourth
// stage one sample late. `chord` is the slope of the interpolated tanh table around 0.
std::complex<double> smallSignalResponse (const ModeCase& mode, double cutoff, double resonance, double drive,
                                          double rate, double frequency)
{
    const auto chord = std::tanh (5.0 / 127.0) / (5.0 / 127.0);
    const auto scaledRes = resonance * 0.9 + 0.1;
    const auto a1 = std::exp (-2.0 * pi * cutoff / rate);
    const auto g = 1.0 - a1;
    const auto zInv = std::polar (1.0, -2.0 * pi * frequency / rate);
    const auto stage = g * (0.7692308 + 0.23076923 * zInv) / (1.0 - a1 * zInv);
    const auto feedbackDrive = 0.04 * drive + 0.96;
    const auto loop =
        4.0 * scaledRes * gainForDrive (feedbackDrive) * feedbackDrive * chord * zInv * std::pow (stage, 4);
    const auto ladderInput =
        gainForDrive (drive) * drive * chord * (1.0 + 4.0 * scaledRes * mode.compensation) / (1.0 + loop);

    std::complex<double> mix = 0.0;

    for (size_t i = 0; i < 5; ++i)
        mix += mode.weights[i] * std::pow (stage, static_cast<int> (i));

    return 1.2 * mix * ladderInput;
}

// The drawing formula as stated: numerator from the mode's weights over t = s + w, multiplied
// through by t^4, denominator t^4 + 3.8 r w^4, plus 2.5 dB.
double statedDrawingDb (const ModeCase& mode, double cutoff, double resonance, std::complex<double> s)
{
    const auto w = 2.0 * pi * cutoff;
    const auto t = s + w;
    std::complex<double> numerator = 0.0;

    for (int i = 0; i < 5; ++i)
        numerator += mode.weights[static_cast<size_t> (i)] * std::pow (w, i) * std::pow (t, 4 - i);

    const auto denominator = std::pow (t, 4) + 3.8 * resonance * std::pow (w, 4);
    return 20.0 * std::log10 (std::abs (numerator / denominator)) + 2.5;
}

std::vector<double> thirdOctaves (double from, double to)
{
    std::vector<double> result;

    for (auto f = from; f <= to * 1.001; f *= std::pow (2.0, 1.0 / 3.0))
        result.push_back (f);

    return result;
}
} // namespace

//==============================================================================
TEST (LadderFilter, NewFilterHoldsStatedDefaults)
{
    Ladder f;
    EXPECT_FLOAT_EQ (f.getCutoffTransform(), 0.28460953f);
    EXPECT_FLOAT_EQ (f.getScaledResonance(), 0.1f);
    EXPECT_FLOAT_EQ (f.getInputGain(), 0.76730442f);
    EXPECT_FLOAT_EQ (f.getFeedbackDrive(), 1.008f);
    EXPECT_FLOAT_EQ (f.getFeedbackGain(), 0.98788631f);
    EXPECT_EQ (f.getNumChannels(), 2);

    const auto info = f.getFilterInfo();
    EXPECT_FLOAT_EQ (info.cutoffHz, 200.0f);
    EXPECT_FLOAT_EQ (info.resonance, 0.0f);
    EXPECT_FLOAT_EQ (info.drive, 1.2f);
    EXPECT_EQ (info.mode, LadderFilterMode::LPF12);
    EXPECT_FALSE (info.bypassed);

    afw::dsp::LadderFilter<double> d;
    EXPECT_DOUBLE_EQ (d.getInputGain(), 0.76730448596959877);
    EXPECT_DOUBLE_EQ (d.getFeedbackGain(), 0.98788631602425658);
    EXPECT_DOUBLE_EQ (d.getScaledResonance(), 0.10000000149011612);
    EXPECT_DOUBLE_EQ (afw::dsp::LadderFilter<double>::scaleResonance (1.0), 1.0);

    // At drive 1 both make-up gains are 1.0006 and the feedback drive is 1.
    f.setDrive (1.0f);
    EXPECT_FLOAT_EQ (f.getInputGain(), 1.0006f);
    EXPECT_FLOAT_EQ (f.getFeedbackGain(), 1.0006f);
    EXPECT_FLOAT_EQ (f.getFeedbackDrive(), 1.0f);
}

TEST (LadderFilter, ChangingModeClearsStateAndSameModeKeepsIt)
{
    Ladder f;
    f.prepare ({ 48000.0, 64, 2 });
    f.setCutoffFrequencyHz (1000.0f);

    for (int i = 0; i < 32; ++i)
        f.processSampleInternal (0.5f, 1);

    const auto settled = f.getStageState (1);
    ASSERT_NE (settled[4], 0.0f);

    f.setMode (LadderFilterMode::LPF12);
    EXPECT_EQ (f.getStageState (1), settled);

    f.setMode (LadderFilterMode::HPF24);
    EXPECT_EQ (f.getStageState (1), Ladder::State{});
    EXPECT_EQ (f.getStageState (0), Ladder::State{});
}

// A constant input settles every stage at the ladder input's value: low-pass modes give 1.2
// times it, high-pass and band-pass modes (weights summing to zero) give nothing.
TEST (LadderFilter, ConstantInputSettlesToStatedGainInEveryMode)
{
    for (const auto& mode : allModes)
    {
        SCOPED_TRACE (mode.name);
        LadderRig rig (48000.0, 1, mode.mode, 2000.0f, 0.6f, 1.5f);
        std::vector<float> block (512, 0.25f);
        auto* data = block.data();

        for (int i = 0; i < 40; ++i)
        {
            std::fill (block.begin(), block.end(), 0.25f);
            rig.processBlock (&data, 1, 512);
        }

        const auto state = rig.filter.getStageState (0);

        for (size_t stage = 1; stage < 5; ++stage)
            EXPECT_NEAR (state[stage], state[0], 1.0e-5f);

        EXPECT_GT (state[0], 0.05f);
        EXPECT_NEAR (block.back(), isLowPass (mode.mode) ? 1.2f * state[0] : 0.0f, 1.0e-5f);
    }
}

// The rendered small-signal response follows the z-domain transfer function of the stated
// structure, for every mode, at two sample rates and with resonance and drive in play.
TEST (LadderFilter, RenderedResponseMatchesSmallSignalTransferFunction)
{
    struct Setting
    {
        double rate;
        float cutoff, resonance, drive;
    };

    const Setting settings[]{ { 48000.0, 1000.0f, 0.0f, 1.2f }, { 96000.0, 3000.0f, 0.6f, 2.0f } };

    for (const auto& setting : settings)
    {
        for (const auto& mode : allModes)
        {
            for (const auto frequency : { 100.0, 700.0, 1000.0, 2500.0, 9000.0 })
            {
                SCOPED_TRACE (testing::Message() << mode.name << " at " << frequency << " Hz, cutoff " << setting.cutoff
                                                 << " Hz, fs " << setting.rate);
                LadderRig rig (setting.rate, 1, mode.mode, setting.cutoff, setting.resonance, setting.drive);
                const auto rendered = rig.measure (frequency);
                const auto expected = smallSignalResponse (mode, setting.cutoff, setting.resonance, setting.drive,
                                                           setting.rate, frequency);
                // Far in the stop band the rendering meets float rounding: compare in dB only above it.
                if (tf::gainToDb (expected) > -90.0)
                {
                    EXPECT_NEAR (tf::gainToDb (rendered), tf::gainToDb (expected), 0.05);
                }

                EXPECT_LT (std::abs (rendered - expected), 0.01 * std::abs (expected) + 1.0e-5);
            }
        }
    }
}

// Far from the cutoff each stage adds 6 dB per octave: measured from rendered sines.
TEST (LadderFilter, MeasuredSlopesGrowSixDecibelsPerOctavePerStage)
{
    struct SlopeCase
    {
        LadderFilterMode mode;
        double expectedDbPerOctave;
    };

    const SlopeCase cases[]{
        { LadderFilterMode::LPF6, -6.0 },   { LadderFilterMode::LPF12, -12.0 }, { LadderFilterMode::LPF18, -18.0 },
        { LadderFilterMode::LPF24, -24.0 }, { LadderFilterMode::HPF6, 6.0 },    { LadderFilterMode::HPF12, 12.0 },
        { LadderFilterMode::HPF18, 18.0 },  { LadderFilterMode::HPF24, 24.0 },
    };

    for (const auto& c : cases)
    {
        const auto lowPass = isLowPass (c.mode);
        // Three to four octaves beyond the cutoff, well below Nyquist.
        LadderRig rig (96000.0, 1, c.mode, lowPass ? 250.0f : 8000.0f, 0.0f, 1.2f);
        const auto lower = lowPass ? 2000.0 : 500.0;
        const auto slope = tf::gainToDb (rig.measure (2.0 * lower)) - tf::gainToDb (rig.measure (lower));
        EXPECT_NEAR (slope, c.expectedDbPerOctave, 0.2) << static_cast<int> (c.mode);
    }
}

TEST (LadderFilter, BlockProcessingWithModulatedLanesMatchesPerSampleSteps)
{
    constexpr int n = 256;
    Ladder block, single;

    for (auto* f : { &block, &single })
    {
        f->prepare ({ 44100.0, n, 1 });
        f->setMode (LadderFilterMode::LPF24);
        f->generateDriveCoefficients (1.2f, n);
    }

    std::vector<float> cutoffs (n), resonances (n), signal (n);

    for (int i = 0; i < n; ++i)
    {
        cutoffs[(size_t)i] = 300.0f + 20.0f * static_cast<float> (i);
        resonances[(size_t)i] = static_cast<float> (i) / n;
        signal[(size_t)i] = 0.5f * std::sin (0.05f * static_cast<float> (i));
    }

    auto* cutoffData = cutoffs.data();
    auto* resonanceData = resonances.data();
    block.generateCutoffCoefficients (juce::dsp::AudioBlock<float> (&cutoffData, 1, n));
    block.generateResCoefficients (juce::dsp::AudioBlock<float> (&resonanceData, 1, n));

    auto rendered = signal;
    auto* renderedData = rendered.data();
    juce::dsp::AudioBlock<float> audio (&renderedData, 1, n);
    block.process (juce::dsp::ProcessContextReplacing<float> (audio), block.getCoefficients (n));

    for (size_t i = 0; i < (size_t)n; ++i)
        EXPECT_NEAR (rendered[i], single.processSample (signal[i], 0, cutoffs[i], resonances[i]), 1.0e-6f) << i;

    // The block generators leave the last value as the filter's current one, the resonance
    // mapped.
    EXPECT_FLOAT_EQ (block.getFilterInfo().cutoffHz, cutoffs.back());
    EXPECT_FLOAT_EQ (block.getFilterInfo().resonance, resonances.back() * 0.9f + 0.1f);
}

// A cutoff swept at a control rate (exact every 16 samples, gliding in between) renders what the per-sample sweep
// renders, within a small fraction of the level, even over six octaves in 40 ms; stereo pairs match mono channels.
TEST (LadderFilter, ControlRateCutoffSweepRendersLikeThePerSampleSweep)
{
    constexpr int n = 256, blocks = 8, span = 16;
    constexpr double rate = 48000.0;
    Ladder stereo, left, right;
    stereo.prepare ({ rate, n, 2 });
    for (auto* f : { &left, &right })
        f->prepare ({ rate, n, 1 });

    const auto hzAt = [] (int i) { return 200.0f * std::exp2 (6.0f * (float)i / (float)(n * blocks)); };
    juce::Random random (3);
    double differenceEnergy = 0.0, referenceEnergy = 0.0;

    for (int b = 0; b < blocks; ++b)
    {
        std::vector<float> hz ((size_t)n), l ((size_t)n), r ((size_t)n);
        for (int i = 0; i < n; ++i)
        {
            hz[(size_t)i] = hzAt (b * n + i);
            l[(size_t)i] = random.nextFloat() - 0.5f;
            r[(size_t)i] = 0.4f * std::sin (0.03f * (float)(b * n + i));
        }
        auto expectedL = l, expectedR = r;

        stereo.generateCutoffCoefficients ((size_t)n, (size_t)span, [&] (size_t i) { return hz[i]; });
        const auto* hzData = hz.data();
        for (auto* f : { &stereo, &left, &right })
        {
            if (f != &stereo)
                f->generateCutoffCoefficients (juce::dsp::AudioBlock<const float> (&hzData, 1, (size_t)n));
            f->generateResCoefficients (0.7f, n);
            f->generateDriveCoefficients (2.0f, n);
        }

        const auto lanes = stereo.getCoefficients ((size_t)n);
        for (int i = span - 1; i < n; i += span)
            EXPECT_FLOAT_EQ (lanes.getSample (Ladder::cutoffLane, i),
                             std::exp (-2.0f * juce::MathConstants<float>::pi * hz[(size_t)i] / (float)rate));

        float* channels[] = { l.data(), r.data() };
        juce::dsp::AudioBlock<float> block (channels, 2, (size_t)n);
        stereo.process (juce::dsp::ProcessContextReplacing<float> (block), lanes);
        for (auto [f, data] : { std::pair{ &left, expectedL.data() }, std::pair{ &right, expectedR.data() } })
        {
            juce::dsp::AudioBlock<float> mono (&data, 1, (size_t)n);
            f->process (juce::dsp::ProcessContextReplacing<float> (mono), f->getCoefficients ((size_t)n));
        }

        for (size_t i = 0; i < (size_t)n; ++i)
            for (auto [got, expected] : { std::pair{ l[i], expectedL[i] }, std::pair{ r[i], expectedR[i] } })
            {
                differenceEnergy += juce::square ((double)got - expected);
                referenceEnergy += juce::square ((double)expected);
            }
    }

    EXPECT_LT (std::sqrt (differenceEnergy / referenceEnergy), 1.0e-3);
}

// A stereo pair runs through one loop (sharing instructions where the processor allows): each channel comes out bit
// for bit as a mono filter renders it, with the feedback saturating.
TEST (LadderFilter, StereoPairRendersEachChannelAsAMonoFilterDoes)
{
    constexpr int n = 256;
    LadderRig stereo (48000.0, 2, LadderFilterMode::LPF24, 800.0f, 0.9f, 6.0f);
    LadderRig left (48000.0, 1, LadderFilterMode::LPF24, 800.0f, 0.9f, 6.0f);
    LadderRig right (48000.0, 1, LadderFilterMode::LPF24, 800.0f, 0.9f, 6.0f);
    juce::Random random (9);

    for (int block = 0; block < 4; ++block)
    {
        std::vector<float> l ((size_t)n), r ((size_t)n);
        for (int i = 0; i < n; ++i)
        {
            l[(size_t)i] = 2.0f * random.nextFloat() - 1.0f;
            r[(size_t)i] = std::sin (0.02f * (float)(block * n + i));
        }
        auto expectedL = l, expectedR = r;

        float* both[] = { l.data(), r.data() };
        stereo.processBlock (both, 2, n);
        float* one[] = { expectedL.data() };
        left.processBlock (one, 1, n);
        one[0] = expectedR.data();
        right.processBlock (one, 1, n);

        EXPECT_EQ (l, expectedL);
        EXPECT_EQ (r, expectedR);
    }
}

// The filter as first written, one channel and one sample at a time: tanh from JUCE's lookup table (a straight line
// through its middle segment), the coefficients of each stage worked out per sample.
struct ReferenceLadder
{
    template<typename Filter>
    ReferenceLadder (const ModeCase& mode, float a1Value, float resonance, const Filter& source)
        : a1 (a1Value)
        , res (Ladder::scaleResonance (resonance))
        , drive (source.getFilterInfo().drive)
        , inGain (source.getInputGain())
        , fbDrive (source.getFeedbackDrive())
        , fbGain (source.getFeedbackGain())
        , compensation ((float)mode.compensation)
    {
        table.initialise ([] (float x) { return std::tanh (x); }, -5.0f, 5.0f, 128);
        centreSlope = table.processSample (centre) / centre;
        for (size_t i = 0; i < 5; ++i)
            weights[i] = (float)mode.weights[i] * 1.2f;
    }

    float saturate (float x) const { return std::abs (x) < centre ? x * centreSlope : table.processSample (x); }

    float process (float x)
    {
        const auto dx = saturate (x * drive) * inGain;
        const auto g = 1.0f - a1;
        const auto b0 = g * 0.7692308f, b1 = g * 0.23076923f;
        const auto a = dx + (-4.0f * res) * (fbGain * saturate (fbDrive * s[4]) - compensation * dx);
        const auto b = b0 * a + a1 * s[1] + b1 * s[0];
        const auto c = b0 * b + a1 * s[2] + b1 * s[1];
        const auto d = b0 * c + a1 * s[3] + b1 * s[2];
        const auto e = b0 * d + a1 * s[4] + b1 * s[3];
        s = { a, b, c, d, e };
        return weights[0] * a + weights[1] * b + weights[2] * c + weights[3] * d + weights[4] * e;
    }

    static constexpr float centre = 5.0f / 127.0f;
    juce::dsp::LookupTableTransform<float> table;
    float centreSlope;
    float a1, res, drive, inGain, fbDrive, fbGain, compensation;
    std::array<float, 5> weights{};
    std::array<float, 5> s{};
};

// Blocks of a stereo pair, with both saturations driven over the whole table, its clamps and its middle line, come
// out as the filter as first written renders them sample by sample, stage after stage (odd lengths leave a tail beyond
// the four-sample groups): the filter works its stages side by side, which rounds differently, so within a bound
// far below hearing, in every mode at resonance 0.95 and each drive.
TEST (LadderFilter, BlocksRenderAsTheFirstWrittenFilterWithinRounding)
{
    constexpr double rate = 48000.0;
    constexpr float cutoff = 1200.0f, resonance = 0.95f;
    double worstDb = -400.0, worstSample = 0.0;

    // On the lanes of this build and on the portable ones.
    const auto check = [&] (auto* filterType, const ModeCase& mode, float drive)
    {
        LadderRig<std::remove_pointer_t<decltype (filterType)>> rig (rate, 2, mode.mode, cutoff, resonance, drive);
        rig.filter.generateDriveCoefficients (drive, 1);
        const auto a1 = std::exp (cutoff * (-juce::MathConstants<float>::twoPi / (float)rate));
        ReferenceLadder left (mode, a1, resonance, rig.filter), right (mode, a1, resonance, rig.filter);
        juce::Random random (5);
        double signal = 0.0, difference = 0.0;

        for (const auto length : { 256, 203, 1, 256, 256, 256 })
        {
            std::vector<float> l ((size_t)length), r ((size_t)length);
            for (size_t i = 0; i < l.size(); ++i)
            {
                l[i] = 3.0f * (random.nextFloat() - 0.5f);
                r[i] = 0.01f * std::sin (0.05f * (float)i);
            }

            std::vector<float> expectedL, expectedR;
            for (size_t i = 0; i < l.size(); ++i)
            {
                expectedL.push_back (left.process (l[i]));
                expectedR.push_back (right.process (r[i]));
            }

            float* both[] = { l.data(), r.data() };
            rig.processBlock (both, 2, length);
            for (const auto& [out, expected] : { std::pair{ &l, &expectedL }, std::pair{ &r, &expectedR } })
                for (size_t i = 0; i < out->size(); ++i)
                {
                    const auto e = (double)(*expected)[i], d = (double)(*out)[i] - e;
                    signal += e * e;
                    difference += d * d;
                    worstSample = std::max (worstSample, std::abs (d));
                }
        }

        const auto differenceDb = 10.0 * std::log10 (std::max (difference, 1.0e-300) / signal);
        worstDb = std::max (worstDb, differenceDb);
        EXPECT_LT (differenceDb, -110.0);
    };

    for (const auto& mode : allModes)
        for (const auto drive : { 1.0f, 7.5f })
        {
            SCOPED_TRACE (testing::Message() << mode.name << " drive " << drive);
            check ((Ladder*)nullptr, mode, drive);
            check ((PortableLadder*)nullptr, mode, drive);
            ASSERT_FALSE (HasFailure());
        }

    std::printf ("ladder against the filter as first written: difference at most %.1f dB below the signal, largest "
                 "sample %.2g\n",
                 -worstDb, worstSample);
    EXPECT_LT (worstSample, 1.0e-5);
}

TEST (LadderFilter, LaneGeneratorsFillTheStatedValues)
{
    constexpr int n = 64;
    Ladder f;
    f.prepare ({ 48000.0, n, 1 });

    // Value forms.
    f.generateCutoffCoefficients (1000.0f, n);
    f.generateResCoefficients (0.0f, n);
    f.generateDriveCoefficients (2.0f, n);
    auto lanes = f.getCoefficients (n);
    const auto expectedFeedbackDrive = 0.04f * 2.0f + 0.96f;
    const float expected[]{ std::exp (-2.0f * juce::MathConstants<float>::pi * 1000.0f / 48000.0f),
                            0.1f,
                            0.6103f * std::pow (2.0f, -2.642f) + 0.3903f,
                            2.0f,
                            0.6103f * std::pow (expectedFeedbackDrive, -2.642f) + 0.3903f,
                            expectedFeedbackDrive };

    for (size_t lane = 0; lane < 6; ++lane)
        for (size_t i = 0; i < (size_t)n; ++i)
            ASSERT_FLOAT_EQ (lanes.getSample ((int)lane, (int)i), expected[lane]) << lane;

    EXPECT_FLOAT_EQ (f.getFilterInfo().resonance, 0.1f); // the mapped value

    // Block form of the drive: the power comes from the table, which holds the drive in
    // 1 ... 16, so 0.5 gives the gain at 1, while the value form computes 0.5 exactly.
    std::vector<float> drives (n, 0.5f);
    auto* driveData = drives.data();
    f.generateDriveCoefficients (juce::dsp::AudioBlock<float> (&driveData, 1, n));
    lanes = f.getCoefficients (n);
    EXPECT_FLOAT_EQ (lanes.getSample (Ladder::inputGainLane, n - 1), 1.0006f);
    EXPECT_FLOAT_EQ (lanes.getSample (Ladder::driveLane, n - 1), 0.5f);
    EXPECT_FLOAT_EQ (lanes.getSample (Ladder::feedbackDriveLane, n - 1), 0.98f);
    EXPECT_FLOAT_EQ (f.getFilterInfo().drive, 2.0f); // left alone by the block form

    // The value form again, with the drive its lanes last held: the block form's values are replaced all the same.
    f.generateDriveCoefficients (2.0f, n);
    lanes = f.getCoefficients (n);
    for (const auto lane :
         { Ladder::inputGainLane, Ladder::driveLane, Ladder::feedbackGainLane, Ladder::feedbackDriveLane })
        EXPECT_FLOAT_EQ (lanes.getSample (lane, n - 1), expected[lane]) << lane;

    f.setDrive (0.5f);
    EXPECT_NEAR (f.getInputGain(), 0.6103 * std::pow (0.5, -2.642) + 0.3903, 1.0e-5);

    // Within the table's range the table and the exact power agree closely.
    std::fill (drives.begin(), drives.end(), 3.7f);
    f.generateDriveCoefficients (juce::dsp::AudioBlock<float> (&driveData, 1, n));
    f.setDrive (3.7f);
    EXPECT_NEAR (f.getCoefficients (n).getSample (Ladder::inputGainLane, 0), f.getInputGain(), 5.0e-3f);
    EXPECT_NEAR (f.getCoefficients (n).getSample (Ladder::feedbackGainLane, 0), f.getFeedbackGain(), 5.0e-3f);
}

// With a1 = 0 (cutoff at infinity) each stage is a two-tap smoother: 1/1.3 of its new input
// plus 0.3/1.3 of the previous one.
TEST (LadderFilter, OpenCutoffMakesEachStageATwoTapSmoother)
{
    Ladder f;
    f.prepare ({ 48000.0, 8, 1 });
    f.setCutoffFrequencyHz (std::numeric_limits<float>::infinity());
    ASSERT_EQ (f.getCutoffTransform(), 0.0f);

    juce::Random random (7);
    auto previous = f.getStageState (0);

    for (int i = 0; i < 16; ++i)
    {
        f.processSampleInternal (random.nextFloat() - 0.5f, 0);
        const auto now = f.getStageState (0);

        for (size_t stage = 1; stage < 5; ++stage)
            EXPECT_NEAR (now[stage], now[stage - 1] / 1.3f + previous[stage - 1] * 0.3f / 1.3f, 1.0e-6f);

        previous = now;
    }
}

// The double instance runs the same algorithm: both render the same sweep alike.
TEST (LadderFilter, DoubleInstanceRendersLikeTheFloatOne)
{
    constexpr int n = 512;
    afw::dsp::LadderFilter<float> single;
    afw::dsp::LadderFilter<double> twice;
    single.prepare ({ 48000.0, n, 1 });
    twice.prepare ({ 48000.0, n, 1 });

    std::vector<float> x (n);
    std::vector<double> y (n);

    for (size_t i = 0; i < (size_t)n; ++i)
        y[i] = x[i] = 0.8f * std::sin (0.002f * static_cast<float> (i * i));

    for (const auto mode : { LadderFilterMode::LPF24, LadderFilterMode::HPF12, LadderFilterMode::BPF24 })
    {
        single.setMode (mode);
        twice.setMode (mode);
        single.generateCutoffCoefficients (900.0f, n);
        twice.generateCutoffCoefficients (900.0, n);
        single.generateResCoefficients (0.7f, n);
        twice.generateResCoefficients (0.7, n);
        single.generateDriveCoefficients (2.5f, n);
        twice.generateDriveCoefficients (2.5, n);

        auto outFloat = x;
        auto outDouble = y;
        auto* f = outFloat.data();
        auto* d = outDouble.data();
        juce::dsp::AudioBlock<float> fb (&f, 1, n);
        juce::dsp::AudioBlock<double> db (&d, 1, n);
        single.process (juce::dsp::ProcessContextReplacing<float> (fb), single.getCoefficients (n));
        twice.process (juce::dsp::ProcessContextReplacing<double> (db), twice.getCoefficients (n));

        for (size_t i = 0; i < (size_t)n; ++i)
            ASSERT_NEAR (outFloat[i], outDouble[i], 1.0e-4) << static_cast<int> (mode) << " sample " << i;
    }
}

// Two filters chained over a stereo pair render bit for bit what process gives run on each in turn, on this build's
// lanes and on the portable ones: every pairing of a steep low-pass with the other modes, resting and modulated
// drives, blocks of 1, odd and full lengths, and cutoffs, resonances and drives moving inside the block.
TEST (LadderFilter, ChainedPairRendersAsOneAfterTheOther)
{
    constexpr double rate = 48000.0;
    constexpr size_t maxBlock = 256;
    juce::Random random (11);

    struct Pairing
    {
        LadderFilterMode first, second;
    };
    std::vector<Pairing> pairings;
    for (const auto& mode : allModes)
    {
        pairings.push_back ({ mode.mode, LadderFilterMode::LPF24 });
        pairings.push_back ({ LadderFilterMode::HPF12, mode.mode });
    }

    const auto check = [&] (auto* chainedType, const Pairing& pairing, bool modulated)
    {
        using Chained = std::remove_pointer_t<decltype (chainedType)>;
        std::array<Chained, 2> chained;
        std::array<Ladder, 2> oneByOne;
        const auto setUp = [&] (auto& pair)
        {
            for (size_t k = 0; k < 2; ++k)
            {
                pair[k].prepare ({ rate, (juce::uint32)maxBlock, 2 });
                pair[k].setMode (k == 0 ? pairing.first : pairing.second);
            }
        };
        setUp (chained);
        setUp (oneByOne);

        size_t position = 0;
        for (const auto length : { 256, 1, 203, 17, 1, 64, 256, 256 })
        {
            const auto n = (size_t)length;
            std::vector<float> l (n), r (n), values (n);
            for (size_t i = 0; i < n; ++i)
            {
                l[i] = 2.5f * (random.nextFloat() - 0.5f) + 0.8f * std::sin (0.01f * (float)(position + i));
                r[i] = 0.02f * std::sin (0.05f * (float)(position + i));
            }

            // The same lanes for the chained pair and the pair run one after the other.
            const auto fill = [&] (auto& f, size_t k)
            {
                const auto base = k == 0 ? 300.0f : 2500.0f;
                if (!modulated)
                {
                    f.generateCutoffCoefficients (base, length);
                    f.generateResCoefficients (k == 0 ? 0.5f : 0.97f, length);
                    f.generateDriveCoefficients (k == 0 ? 1.0f : 6.0f, length);
                    return;
                }

                f.generateCutoffCoefficients (n, 16,
                                              [&] (size_t i)
                                              {
                                                  const auto t = (float)(position + i);
                                                  return base * (1.0f + 0.9f * std::sin (0.003f * t));
                                              });
                for (size_t i = 0; i < n; ++i)
                    values[i] = 0.5f + 0.5f * std::sin (0.02f * (float)(position + i) + (float)k);
                auto* data = values.data();
                f.generateResCoefficients (juce::dsp::AudioBlock<const float> (&data, 1, n));
                for (auto& v : values)
                    v = 1.0f + 15.0f * v;
                f.generateDriveCoefficients (juce::dsp::AudioBlock<const float> (&data, 1, n));
            };

            for (size_t k = 0; k < 2; ++k)
            {
                fill (chained[k], k);
                fill (oneByOne[k], k);
            }

            auto expectedL = l, expectedR = r;
            float* expected[] = { expectedL.data(), expectedR.data() };
            juce::dsp::AudioBlock<float> expectedBlock (expected, 2, n);
            for (auto& f : oneByOne)
                f.process (juce::dsp::ProcessContextReplacing<float> (expectedBlock), f.getCoefficients (n));

            float* both[] = { l.data(), r.data() };
            juce::dsp::AudioBlock<float> block (both, 2, n);
            ASSERT_TRUE (Chained::processChained (chained[0], chained[1], block, chained[0].getCoefficients (n),
                                                  chained[1].getCoefficients (n)));
            for (size_t i = 0; i < n; ++i)
            {
                ASSERT_EQ (l[i], expectedL[i]) << "sample " << position + i;
                ASSERT_EQ (r[i], expectedR[i]) << "sample " << position + i;
            }
            position += n;
        }
    };

    for (const auto& pairing : pairings)
        for (const bool modulated : { false, true })
        {
            SCOPED_TRACE (testing::Message() << static_cast<int> (pairing.first) << " into "
                                             << static_cast<int> (pairing.second) << (modulated ? " modulated" : ""));
            check ((Ladder*)nullptr, pairing, modulated);
            check ((PortableLadder*)nullptr, pairing, modulated);
            ASSERT_FALSE (HasFailure());
        }

    // A mono block is not chained, and is left alone.
    Ladder first, second;
    for (auto* f : { &first, &second })
        f->prepare ({ rate, (juce::uint32)maxBlock, 1 });
    std::vector<float> mono (8, 0.5f);
    auto* monoData = mono.data();
    juce::dsp::AudioBlock<float> monoBlock (&monoData, 1, 8);
    EXPECT_FALSE (
        Ladder::processChained (first, second, monoBlock, first.getCoefficients (8), second.getCoefficients (8)));
    EXPECT_EQ (mono, std::vector<float> (8, 0.5f));
}

// The chained pair, strongly resonant, rings out after a burst towards silence, without subnormal numbers in its
// output or its states (the rearranged arithmetic must not keep a quiet limit cycle going).
TEST (LadderFilter, ChainedPairRingsOutToSilence)
{
    constexpr double rate = 44100.0;
    constexpr int n = 512;

    for (const auto& [firstMode, secondMode] : { std::pair{ LadderFilterMode::HPF24, LadderFilterMode::LPF24 },
                                                 std::pair{ LadderFilterMode::BPF12, LadderFilterMode::LPF6 } })
    {
        SCOPED_TRACE (static_cast<int> (firstMode));
        std::array<Ladder, 2> pair;
        for (size_t k = 0; k < 2; ++k)
        {
            pair[k].prepare ({ rate, n, 2 });
            pair[k].setMode (k == 0 ? firstMode : secondMode);
        }

        juce::AudioBuffer<float> buffer (2, n);
        juce::Random random (3);
        int subnormals = 0;
        float lastPeak = 0.0f;
        const auto isSubnormal = [] (float x) { return std::fpclassify (x) == FP_SUBNORMAL; };

        for (int b = 0; b < static_cast<int> (10.0 * rate / n); ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, b < 10 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);

            for (size_t k = 0; k < 2; ++k)
            {
                pair[k].generateCutoffCoefficients (k == 0 ? 4000.0f : 150.0f, n);
                pair[k].generateResCoefficients (k == 0 ? 0.9f : 0.95f, n);
                pair[k].generateDriveCoefficients (1.2f, n);
            }
            juce::dsp::AudioBlock<float> block (buffer);
            ASSERT_TRUE (Ladder::processChained (pair[0], pair[1], block, pair[0].getCoefficients (n),
                                                 pair[1].getCoefficients (n)));

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    subnormals += isSubnormal (buffer.getSample (ch, i)) ? 1 : 0;
            lastPeak = buffer.getMagnitude (0, n);
        }

        EXPECT_EQ (subnormals, 0);
        EXPECT_LT (lastPeak, 1.0e-30f); // still falling, not held up by a limit cycle
        for (const auto& f : pair)
            for (int ch = 0; ch < 2; ++ch)
                for (const auto value : f.getStageState (ch))
                    EXPECT_FALSE (isSubnormal (value)) << value;
    }
}

TEST (LadderFilter, ProcessingAllocatesNothing)
{
    Ladder f;
    f.prepare ({ 48000.0, 256, 2 });
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    std::vector<float> values (256, 0.5f);
    auto* valueData = values.data();
    const juce::dsp::AudioBlock<float> valueBlock (&valueData, 1, 256);

    tf::AllocationCounter counter;
    f.setMode (LadderFilterMode::HPF18);
    f.generateCutoffCoefficients (valueBlock);
    f.generateResCoefficients (valueBlock);
    f.generateDriveCoefficients (valueBlock);
    juce::dsp::AudioBlock<float> block (buffer);
    f.process (juce::dsp::ProcessContextReplacing<float> (block), f.getCoefficients (256));
    EXPECT_EQ (counter.getCount(), 0);
}

//==============================================================================
TEST (LadderFilter, DrawingResponseFollowsStatedFormulaInEveryModeAndIsAlwaysFinite)
{
    const auto frequencies = thirdOctaves (10.0, 24000.0);

    for (const auto& mode : allModes)
    {
        for (const auto cutoff : { 50.0f, 1000.0f, 15000.0f })
        {
            for (const auto resonance : { 0.0f, 0.37f, 1.0f })
            {
                SCOPED_TRACE (testing::Message() << mode.name << " cutoff " << cutoff << " res " << resonance);
                const Ladder::FilterInfo info{ cutoff, resonance, 1.2f, mode.mode, false };
                std::vector<std::complex<float>> points;

                for (const auto f : frequencies)
                    points.emplace_back (0.0f, static_cast<float> (2.0 * pi * f));

                std::vector<float> db (points.size());
                Ladder::computeMagnitudeForLaplaceArray (db.data(), points.data(), points.size(), info);

                for (size_t i = 0; i < points.size(); ++i)
                {
                    // Held at -200 dB where the formula dives towards a zero.
                    const auto expected =
                        std::max (-200.0, statedDrawingDb (mode, cutoff, resonance, std::complex<double> (points[i])));
                    ASSERT_TRUE (std::isfinite (db[i]));
                    EXPECT_NEAR (db[i], expected, 1.0e-3 * std::max (1.0, std::abs (expected))) << frequencies[i];
                }
            }
        }
    }
}

TEST (LadderFilter, DrawingResponseEdgePoints)
{
    // At s = 0 a low-pass ladder draws its loop-gain loss plus 2.5 dB.
    for (const auto resonance : { 0.0f, 0.5f, 1.0f })
    {
        const std::complex<float> dc{ 0.0f, 0.0f };
        float db = 0.0f;
        Ladder::computeMagnitudeForLaplaceArray (&db, &dc, 1, { 500.0f, resonance, 1.2f, LadderFilterMode::LPF24 });
        EXPECT_NEAR (db, 20.0 * std::log10 (1.0 / (1.0 + 3.8 * resonance)) + 2.5, 1.0e-4);
    }

    // Bypassed: flat 0 dB. Degenerate records and points: finite values, never NaN or infinity.
    const std::complex<float> points[]{ { 0.0f, 0.0f },
                                        { 0.0f, 1.0e3f },
                                        { -2.0f * juce::MathConstants<float>::pi * 500.0f, 0.0f },
                                        { 0.0f, std::numeric_limits<float>::infinity() },
                                        { std::numeric_limits<float>::quiet_NaN(), 0.0f } };
    constexpr auto count = std::size (points);
    float db[count];

    Ladder::computeMagnitudeForLaplaceArray (db, points, count, { 500.0f, 0.5f, 1.2f, LadderFilterMode::HPF24, true });

    for (const auto value : db)
        EXPECT_EQ (value, 0.0f);

    for (const auto& mode : allModes)
    {
        for (const auto cutoff : { 0.0f, 500.0f })
        {
            for (const auto resonance : { 0.0f, 1.5f })
            {
                Ladder::computeMagnitudeForLaplaceArray (db, points, count, { cutoff, resonance, 1.2f, mode.mode });

                for (size_t i = 0; i < count; ++i)
                    EXPECT_TRUE (std::isfinite (db[i])) << mode.name << " cutoff " << cutoff << " point " << i;
            }
        }
    }
}

// How far the drawing lies from what the filter renders, as the ladder unit runs it (drive 1,
// resonance through the lanes, so the record holds the mapped value). Reported, not judged:
// the drawing is an analog sketch with a fixed +2.5 dB.
TEST (LadderFilter, DrawingResponseVersusRenderedResponse)
{
    constexpr double rate = 48000.0;
    const auto frequencies = thirdOctaves (20.0, 20000.0);

    for (const auto cutoff : { 1000.0f, 8000.0f })
    {
        for (const auto resonance : { 0.0f, 0.5f, 0.8f })
        {
            for (const auto& mode : allModes)
            {
                LadderRig rig (rate, 1, mode.mode, cutoff, resonance, 1.0f);
                // As the unit runs it: the record holds the generators' values, the resonance mapped.
                rig.filter.generateCutoffCoefficients (cutoff, 1);
                rig.filter.generateResCoefficients (resonance, 1);
                const auto info = rig.filter.getFilterInfo();

                const auto deviationAt = [&] (double f)
                {
                    const std::complex<float> s{ 0.0f, static_cast<float> (2.0 * pi * f) };
                    float drawn = 0.0f;
                    Ladder::computeMagnitudeForLaplaceArray (&drawn, &s, 1, info);
                    EXPECT_TRUE (std::isfinite (drawn));
                    const auto rendered = tf::gainToDb (rig.measure (f));
                    return std::make_pair (drawn - rendered, rendered);
                };

                double worst = 0.0, worstAt = 0.0;

                for (const auto f : frequencies)
                {
                    const auto [deviation, rendered] = deviationAt (f);

                    // Deep in the stop band neither curve matters on screen.
                    if (rendered > -60.0 && std::abs (deviation) > std::abs (worst))
                    {
                        worst = deviation;
                        worstAt = f;
                    }
                }

                // "stop" where the rendering is below -60 dB.
                const auto cell = [&] (double f)
                {
                    const auto [deviation, rendered] = deviationAt (f);
                    return rendered < -60.0 ? juce::String ("  stop") : juce::String::formatted ("%+6.2f", deviation);
                };

                std::printf ("ladder drawn - rendered (dB), fs 48k, cutoff %4.0f Hz, res %.1f, %-5s: at 20 Hz %s, "
                             "at cutoff %s, at 20 kHz %s, worst %+6.2f at %5.0f Hz\n",
                             (double)cutoff, (double)resonance, mode.name, cell (20.0).toRawUTF8(),
                             cell (cutoff).toRawUTF8(), cell (20000.0).toRawUTF8(), worst, worstAt);
            }
        }
    }
}

// A resonant filter ringing out into ten seconds of silence must reach true silence, without
// producing subnormal numbers (hundreds of cycles each on x86) in its output or its state.
TEST (LadderFilter, DecayToSilenceLeavesNoSubnormals)
{
    struct DecayCase
    {
        LadderFilterMode mode;
        float cutoff, resonance;
    };

    const DecayCase cases[]{ { LadderFilterMode::LPF24, 150.0f, 0.95f },
                             { LadderFilterMode::LPF6, 19000.0f, 0.9f },
                             { LadderFilterMode::HPF24, 4000.0f, 0.9f },
                             { LadderFilterMode::BPF12, 700.0f, 1.0f } };

    const auto isSubnormal = [] (float x) { return std::fpclassify (x) == FP_SUBNORMAL; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.mode));
        constexpr double rate = 44100.0;
        LadderRig rig (rate, 2, c.mode, c.cutoff, c.resonance, 1.2f);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::Random random (3);
        int subnormals = 0;
        float lastPeak = 0.0f;

        for (int block = 0; block < static_cast<int> (10.0 * rate / 512); ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, block < 10 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);

            rig.processBlock (buffer.getArrayOfWritePointers(), 2, 512);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    subnormals += isSubnormal (buffer.getSample (ch, i)) ? 1 : 0;

            lastPeak = buffer.getMagnitude (0, 512);
        }

        EXPECT_EQ (subnormals, 0);
        EXPECT_EQ (lastPeak, 0.0f); // rung out completely: no idle limit cycle

        for (int ch = 0; ch < 2; ++ch)
            for (const auto value : rig.filter.getStageState (ch))
                EXPECT_FALSE (isSubnormal (value)) << value;
    }
}
