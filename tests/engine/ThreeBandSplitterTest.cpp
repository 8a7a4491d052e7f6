/*
 * Measures a three-band crossover splitter by its output: frequency response, polarity, click
 * level, channel independence, decay into silence, allocation and rounding error. Most tests go
 * through one mono helper that prepares a splitter, feeds it audio and normalised crossovers block
 * by block, recombines the bands and collects all four signals over the whole run. The others
 * drive the splitter directly, to use several channels, other lane or sample types, or crossovers
 * given in Hz. In each case the order is prepare, then set the crossovers and split, then read the
 * bands of that block before the next one is split.
 */
#include "engine/dsp/ModulatedThreeBandLinkwitzRiley.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <complex>
#include <gtest/gtest.h>

namespace
{
using Splitter = afw::dsp::ThreeWayLinkwitzRiley<float>;
using Band = Splitter::Band;
using Split = ModulatedThreeBandLinkwitzRiley<float>;

// Index n in each vector belongs to input sample n, so bands and sum can be compared with the
// input directly.
struct Responses
{
    std::vector<float> low, middle, high, sum;
};

// Runs a signal through a freshly prepared splitter in blocks, with the
// crossovers given per sample by a function of the sample index.
template<typename CrossoverFn>
Responses run (double sampleRate, const std::vector<float>& signal, CrossoverFn crossovers, size_t blockSize = 256)
{
    // A new splitter for each run keeps filter state from leaking from one measurement into the
    // next.
    Splitter splitter;
    splitter.prepare ({ sampleRate, (juce::uint32)blockSize, 1 });

    Responses r;
    for (auto* v : { &r.low, &r.middle, &r.high, &r.sum })
        v->resize (signal.size());

    // Reused for every block. After a short last block the entries past n are stale, so every view
    // and copy below is limited to n samples.
    std::vector<float> lower (blockSize), upper (blockSize), out (blockSize);
    for (size_t start = 0; start < signal.size(); start += blockSize)
    {
        // The last block takes what is left: 44100 samples in blocks of 256 give 172 full blocks
        // and one of 68.
        const auto n = juce::jmin (blockSize, signal.size() - start);
        for (size_t j = 0; j < n; ++j)
            std::tie (lower[j], upper[j]) = crossovers (start + j);

        // AudioBlock wants an array of channel pointers. With one channel, the address of a single
        // pointer serves, and that pointer must outlive the block.
        const float* in = signal.data() + start;
        const float* lowerPtr = lower.data();
        const float* upperPtr = upper.data();
        Split::process (splitter, juce::dsp::AudioBlock<const float> (&in, 1, n),
                        juce::dsp::AudioBlock<const float> (&lowerPtr, 1, n),
                        juce::dsp::AudioBlock<const float> (&upperPtr, 1, n));

        float* outPtr = out.data();
        juce::dsp::AudioBlock<float> outBlock (&outPtr, 1, n);
        splitter.fillOutput (outBlock);

        // Copied out on every pass, because the splitter is asked only for the block it has just
        // split.
        std::copy_n (splitter.getBand (Band::low, n).getChannelPointer (0), n, r.low.begin() + (long)start);
        std::copy_n (splitter.getBand (Band::middle, n).getChannelPointer (0), n, r.middle.begin() + (long)start);
        std::copy_n (splitter.getBand (Band::high, n).getChannelPointer (0), n, r.high.begin() + (long)start);
        std::copy_n (out.begin(), n, r.sum.begin() + (long)start);
    }
    return r;
}

Responses impulseResponses (double sampleRate, float lower, float upper)
{
    // A unit impulse makes the output the impulse response itself, so its spectrum reads as gain
    // without scaling. The length, about 1.4 s at 48 kHz, lets even a 20 Hz crossover ring out.
    // The crossovers stay constant, as a response is only defined for filters that don't move.
    std::vector<float> impulse (65536, 0.0f);
    impulse[0] = 1.0f;
    return run (sampleRate, impulse, [=] (size_t) { return std::pair{ lower, upper }; });
}

// Peak of what a steep 6 kHz high-pass lets through: a click is broadband, a
// low tone is not.
double clickLevel (const std::vector<float>& x, double sampleRate, size_t from)
{
    // Each stage is second order, so the three together fall by 36 dB per octave. A 500 Hz tone is
    // over three octaves below the cutoff and loses more than 120 dB, leaving it far under the
    // click limit.
    auto coefficients = juce::dsp::IIR::Coefficients<double>::makeHighPass (sampleRate, 6000.0);
    juce::dsp::IIR::Filter<double> first (coefficients), second (coefficients), third (coefficients);
    double largest = 0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        const auto y = third.processSample (second.processSample (first.processSample ((double)x[n])));
        // The filters still run over the samples before this point, so their own start-up has died
        // away when measuring begins.
        if (n >= from)
            largest = juce::jmax (largest, std::abs (y));
    }
    return largest;
}
} // namespace

TEST (ThreeBandSplitter, MapsNormalisedCrossoversFrom20HzTo22kHz)
{
    // The scale is exponential, 20 * 1100^x: halfway gives 20 * sqrt (1100) = 663.325 Hz, the
    // geometric mean of the ends. Values outside 0 to 1 stop at the nearer end, and NaN must land
    // on 20 Hz rather than reach the filter coefficients.
    const std::pair<float, float> cases[] = {
        { 0.0f, 20.0f },  { 0.5f, 663.3250f }, { 1.0f, 22000.0f },
        { -0.5f, 20.0f }, { 3.0f, 22000.0f },  { std::numeric_limits<float>::quiet_NaN(), 20.0f },
    };
    // The tolerance is relative, 0.0002 Hz at the bottom and 0.22 Hz at the top, since float
    // precision scales with the value.
    for (auto [x, hz] : cases)
        EXPECT_NEAR (Split::toFrequency (x), hz, hz * 1e-5f) << x;
}

TEST (ThreeBandSplitter, BandsRecombineFlatFrom20HzTo20kHz)
{
    // The widest setting, an ordinary one, both edges equal, and the edges crossed. The sum has to
    // stay flat in all four, so nothing may depend on lower being below upper.
    const std::pair<float, float> crossovers[] = { { 0.0f, 1.0f }, { 0.3f, 0.7f }, { 0.5f, 0.5f }, { 0.8f, 0.2f } };

    for (auto rate : { 44100.0, 48000.0, 96000.0 })
        for (auto [lower, upper] : crossovers)
        {
            const auto r = impulseResponses (rate, lower, upper);
            double worst = 0;
            // Steps of about a sixth of an octave: 61 points, the last near 18 kHz.
            for (double f = 20.0; f <= 20000.0; f *= 1.12)
                worst = juce::jmax (worst, std::abs (tf::magnitudeDb (r.sum, f, rate)));
            EXPECT_LT (worst, 0.01) << rate << " Hz, crossovers " << lower << " / " << upper;
        }
}

TEST (ThreeBandSplitter, BandEdgesSitAtTheCrossoverFrequencies)
{
    const double rate = 48000.0;
    const float lower = 0.4f, upper = 0.75f;
    // Worked out from the formula in double instead of through toFrequency, so an error in the
    // mapping would show up as a shifted edge.
    const double fLow = 20.0 * std::pow (1100.0, 0.4);   // 329 Hz
    const double fHigh = 20.0 * std::pow (1100.0, 0.75); // 3826 Hz
    const auto r = impulseResponses (rate, lower, upper);
    // Half amplitude: two cascaded Butterworth sections lose 3.01 dB each at the cutoff.
    const double crossoverDb = -6.0206; // each fourth-order Linkwitz-Riley output at its cutoff

    struct Case
    {
        const std::vector<float>* band;
        double frequency, expectedDb, tolerance;
        const char* what;
    };
    // The value between the edges follows from their distance. They are a factor of 11.6 apart, so
    // the centre is 3.41 from each; a fourth-order slope there loses 20 log10 (1 + 1 / 3.41^4) =
    // 0.064 dB, and the middle band meets two such slopes. The high band four times above its edge
    // fits within 0.01 dB only because the bilinear transform stretches that ratio from 4 to about
    // 6.
    const Case cases[] = {
        { &r.low, fLow, crossoverDb, 0.02, "low band at lower edge" },
        { &r.middle, fLow, crossoverDb, 0.02, "middle band at lower edge" },
        { &r.middle, fHigh, crossoverDb, 0.02, "middle band at upper edge" },
        { &r.high, fHigh, crossoverDb, 0.02, "high band at upper edge" },
        { &r.low, fLow / 8.0, 0.0, 0.01, "low band passes below" },
        { &r.middle, std::sqrt (fLow * fHigh), -0.128, 0.01, "middle band between the edges" },
        { &r.high, fHigh * 4.0, 0.0, 0.01, "high band passes above" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tf::magnitudeDb (*c.band, c.frequency, rate), c.expectedDb, c.tolerance) << c.what;

    // Two octaves past an edge a fourth-order band is down by more than 40 dB.
    EXPECT_LT (tf::magnitudeDb (r.low, fLow * 4.0, rate), -40.0);
    // At a quarter of the edge frequency the gain is 1 / (1 + 4^4), about -48 dB, which leaves 8
    // dB of margin.
    EXPECT_LT (tf::magnitudeDb (r.middle, fLow / 4.0, rate), -40.0);
    EXPECT_LT (tf::magnitudeDb (r.middle, fHigh * 4.0, rate), -40.0);
    EXPECT_LT (tf::magnitudeDb (r.high, fHigh / 4.0, rate), -40.0);

    // Widest setting: the middle band is nearly all of the signal. Crossed
    // edges (lower above upper): it holds next to nothing.
    const auto widest = impulseResponses (rate, 0.0f, 1.0f);
    // The lower edge is now near 5.4 kHz and the upper near 81 Hz. At 1 kHz the middle band loses
    // about 59 dB to the high-pass and 87 dB to the low-pass.
    const auto crossed = impulseResponses (rate, 0.8f, 0.2f);
    for (auto f : { 100.0, 1000.0, 10000.0 })
    {
        // The tolerance leaves room for the 20 Hz edge, which still takes about 0.014 dB at 100
        // Hz.
        EXPECT_NEAR (tf::magnitudeDb (widest.middle, f, rate), 0.0, 0.05) << f;
        EXPECT_LT (tf::magnitudeDb (crossed.middle, f, rate), -60.0) << f;
    }
}

TEST (ThreeBandSplitter, NeutralSplitKeepsPolaritySoADryMixDoesNotCancel)
{
    // A flat magnitude says nothing about sign: an inverted output would pass the flatness test
    // and still vanish when mixed with the dry signal.
    const double rate = 44100.0;
    const auto neutral = [] (size_t) { return std::pair{ 0.0f, 1.0f }; };

    juce::Random random (7);
    std::vector<float> noise (44100);
    for (auto& v : noise)
        v = random.nextFloat() * 2.0f - 1.0f;

    const auto r = run (rate, noise, neutral);
    double xy = 0, xx = 0, yy = 0;
    for (size_t n = 0; n < noise.size(); ++n)
    {
        xy += (double)noise[n] * r.sum[n];
        xx += (double)noise[n] * noise[n];
        yy += (double)r.sum[n] * r.sum[n];
    }
    // Normalised correlation: 1 for identical signals, -1 for inverted ones. The all-pass phase
    // shift of the sum keeps it below 1, hence the loose limit.
    EXPECT_GT (xy / std::sqrt (xx * yy), 0.5);

    for (auto frequency : { 100.0, 1000.0, 5000.0 })
    {
        const auto x = tf::sine (frequency, rate, 22050, 0.5f);
        const auto wet = run (rate, x, neutral).sum;
        std::vector<float> mix (x.size());
        for (size_t n = 0; n < x.size(); ++n)
            mix[n] = 0.5f * x[n] + 0.5f * wet[n];
        // Two equal tones mixed half and half with a phase difference p keep cos (p / 2) of their
        // level, so 0.9 allows about 52 degrees.
        EXPECT_GT (tf::rms (mix, 11025) / tf::rms (x, 11025), 0.9) << frequency << " Hz";
    }
}

TEST (ThreeBandSplitter, EdgesMovedEveryBlockMakeNoClick)
{
    const double rate = 48000.0;
    const auto x = tf::sine (500.0, rate, 96000, 0.5f);

    // The host moves both edges every 64-sample block, sweeping them across the
    // tone and back; the units see each move as a per-sample ramp.
    const auto target = [] (size_t block)
    {
        // One sweep there and back takes 80 blocks, about 107 ms. The lower edge climbs from 81 Hz
        // to 1.3 kHz, passing the 500 Hz tone, while the upper falls from 10.9 kHz to meet it.
        const auto phase = (float)(block % 80) / 40.0f;
        const auto triangle = phase < 1.0f ? phase : 2.0f - phase;
        return std::pair{ 0.2f + 0.4f * triangle, 0.9f - 0.3f * triangle };
    };
    const auto moving = [&] (size_t n)
    {
        const auto block = n / 64;
        // The first block has no predecessor, so it starts at its own target and stays level.
        // Without the test, block - 1 would wrap around, as block is unsigned.
        const auto [fromLo, fromHi] = target (block == 0 ? 0 : block - 1);
        const auto [toLo, toHi] = target (block);
        // Runs from 1/64 to 1, so the last sample of a block is exactly on target and the next
        // ramp continues from there without a jump.
        const auto t = (float)(n % 64 + 1) / 64.0f;
        return std::pair{ fromLo + (toLo - fromLo) * t, fromHi + (toHi - fromHi) * t };
    };

    const auto swept = run (rate, x, moving);
    // Leaves out the first 0.1 s, where the sudden start of the tone is itself broadband.
    const auto skip = (size_t)rate / 10;
    for (auto* signal : { &swept.sum, &swept.low, &swept.middle, &swept.high })
        EXPECT_LT (clickLevel (*signal, rate, skip), 1.0e-4);
}

// Channels are split in pairs (sharing instructions where the processor allows) and one by one: every channel of a
// three-channel split, edges moving, equals the same channel split alone, bit for bit. Blocks of uneven lengths
// (1 sample, around the 64-sample snapping period) and a decay into silence, where states pass the snapping
// threshold, included.
TEST (ThreeBandSplitter, ChannelsSplitTogetherMatchEachSplitAlone)
{
    // Three channels make one pair and one left over, so both ways of splitting run side by side.
    constexpr int maximumBlock = 512, channels = 3;
    // The lengths add up to 5001 samples. The first five come to 705, where the noise stops, which
    // leaves about 90 ms of decay.
    const int blockLengths[] = { 512, 1, 63, 64, 65, 200, 512, 512, 512, 512, 512, 512, 512, 512 };
    int length = 0;
    for (const auto n : blockLengths)
        length += n;

    juce::Random random (11);
    juce::AudioBuffer<float> input (channels, length), lower (1, length), upper (1, length);
    input.clear();
    for (int i = 0; i < length; ++i)
    {
        // Noise, then silence from the fifth block on.
        if (i < 705)
            for (int k = 0; k < channels; ++k)
                input.setSample (k, i, random.nextFloat() - 0.5f);
        // The ramps restart after 700 and 900 samples, so the edges jump back at different times
        // and mostly inside blocks.
        lower.setSample (0, i, 0.2f + 0.3f * (float)(i % 700) / 700.0f);
        upper.setSample (0, i, 0.9f - 0.2f * (float)(i % 900) / 900.0f);
    }
    // Channel 1 shares a pair with channel 0, so this also shows that a bad sample doesn't spill
    // into its neighbour. As NaN never equals NaN, the exact comparisons below fail if any reaches
    // an output.
    input.setSample (1, 100, std::numeric_limits<float>::quiet_NaN());

    // Every band of every channel over the whole input, from blocks of the given lengths, on the given lane type.
    const auto render = [&] (auto lanes, int firstChannel, int numChannels)
    {
        // Only the type of the lanes argument matters; its value is never read.
        afw::dsp::ThreeWayLinkwitzRiley<float, decltype (lanes)> splitter;
        splitter.prepare ({ 48000.0, (juce::uint32)maximumBlock, (juce::uint32)numChannels });
        // Rows are grouped by band, then channel: band * numChannels + k. With three channels, row
        // 3 is the middle band of channel 0.
        juce::AudioBuffer<float> result (3 * numChannels, length);
        int start = 0;
        for (const auto n : blockLengths)
        {
            const auto part = [&] (const juce::AudioBuffer<float>& buffer, int first, int count)
            {
                return juce::dsp::AudioBlock<const float> (buffer)
                    .getSubsetChannelBlock ((size_t)first, (size_t)count)
                    .getSubBlock ((size_t)start, (size_t)n);
            };
            // The crossover signals have one channel, which steers all the audio channels of the
            // split.
            Split::process (splitter, part (input, firstChannel, numChannels), part (lower, 0, 1), part (upper, 0, 1));
            for (int band = 0; band < 3; ++band)
                for (int k = 0; k < numChannels; ++k)
                    result.copyFrom (band * numChannels + k, start,
                                     splitter.getBand ((typename decltype (splitter)::Band)band, (size_t)n)
                                         .getChannelPointer ((size_t)k),
                                     n);
            start += n;
        }
        return result;
    };

    const auto expectSame = [&] (const juce::AudioBuffer<float>& got, int firstChannel,
                                 const juce::AudioBuffer<float>& expected, int channel, const char* what)
    {
        // The two buffers may hold different numbers of channels, so each row is found with its
        // own buffer's count. A failed ASSERT leaves only this lambda, and the remaining
        // comparisons still run.
        const auto gotChannels = got.getNumChannels() / 3, expectedChannels = expected.getNumChannels() / 3;
        for (int band = 0; band < 3; ++band)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (got.getSample (band * gotChannels + firstChannel, i),
                           expected.getSample (band * expectedChannels + channel, i))
                    << what << ": channel " << firstChannel << ", band " << band << ", sample " << i;
    };

    // The portable lanes (what processors without SSE run) as well as the lanes this build picks.
    const auto portable = render (afw::dsp::ScalarFloatPair{}, 0, channels);
    for (int k = 0; k < channels; ++k)
        expectSame (portable, k, render (afw::dsp::ScalarFloatPair{}, k, 1), 0, "portable lanes, alone");

    const auto together = render (afw::dsp::FloatPair{}, 0, channels);
    for (int k = 0; k < channels; ++k)
    {
        expectSame (together, k, render (afw::dsp::FloatPair{}, k, 1), 0, "alone");
        // Ties both lane types together: they must agree exactly, not just each with itself.
        expectSame (together, k, portable, k, "portable lanes");
    }

    // The decay reached the snapping threshold within the test.
    EXPECT_EQ (together.getSample (channels, length - 1), 0.0f);
}

TEST (ThreeBandSplitter, StaysFiniteAtLowRatesAndWithNonFiniteInput)
{
    // At the two lower rates the 22 kHz edge lies above half the sample rate, where tan (pi f /
    // rate) is no longer a usable filter coefficient. At 44.1 kHz it is only 50 Hz below that
    // limit.
    for (auto rate : { 22050.0, 32000.0, 44100.0 })
    {
        auto x = tf::sine (1000.0, rate, 8192, 0.5f);
        // In a recursive filter a single NaN that enters the state stays there, and every later
        // sample would be NaN. Both bad samples fall in the first block, so the check covers the
        // recovery as well.
        x[100] = std::numeric_limits<float>::quiet_NaN();
        x[200] = std::numeric_limits<float>::infinity();
        const auto r = run (rate, x, [] (size_t) { return std::pair{ 0.0f, 1.0f }; });
        for (auto v : r.sum)
            ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 2.0f) << rate;
    }
}

TEST (ThreeBandSplitter, DecayIntoSilenceEndsWithoutSubnormals)
{
    for (auto crossovers : { std::pair{ 0.0f, 1.0f }, std::pair{ 0.5f, 0.6f } })
    {
        juce::Random random (5);
        // A tenth of a second of noise and 9.9 s of silence. A 20 Hz section shrinks by roughly
        // e^-89 per second, so unless its state is snapped to zero it drifts into the subnormal
        // range, below about 1.2e-38, after around one second.
        std::vector<float> x (size_t (44100 * 10), 0.0f);
        for (size_t n = 0; n < 4410; ++n)
            x[n] = random.nextFloat() * 2.0f - 1.0f;

        const auto r = run (
            44100.0, x, [=] (size_t) { return crossovers; }, 4096);
        for (const auto* band : { &r.low, &r.middle, &r.high, &r.sum })
        {
            EXPECT_EQ (std::count_if (band->begin(), band->end(),
                                      [] (float v) { return std::fpclassify (v) == FP_SUBNORMAL; }),
                       0);
            // Being free of subnormals isn't enough; the output has to end at exactly zero.
            EXPECT_EQ (band->back(), 0.0f);
        }
    }
}

TEST (ThreeBandSplitter, SplitsAndRecombinesWithoutAllocating)
{
    Splitter splitter;
    splitter.prepare ({ 48000.0, 512, 2 });
    juce::AudioBuffer<float> buffer (2, 512), lower (1, 512), upper (1, 512);
    buffer.clear();
    lower.clear();
    upper.clear();
    juce::dsp::AudioBlock<float> block (buffer);

    // Created after prepare and the buffers, which may allocate, so that only the split, the
    // scaling and the recombining are counted.
    tf::AllocationCounter counter;
    for (int i = 0; i < 4; ++i)
    {
        // The units pass their own blocks as they are.
        Split::process (splitter, block, juce::dsp::AudioBlock<float> (lower), juce::dsp::AudioBlock<float> (upper));
        auto middle = splitter.getBand (Band::middle, 512);
        // Scales the band through the view, as a unit would between splitting and recombining. The
        // result then goes back into the buffer the input came from.
        middle.multiplyBy (0.5f);
        splitter.fillOutput (block);
    }
    EXPECT_EQ (counter.getCount(), 0);
}

// The float splitter (a channel pair shares its registers) against the same filters in double, crossovers gliding
// across the whole range (their glide coefficients worked out in float and double): the rounding stays far below
// the signal (about -117 dB at worst here).
TEST (ThreeBandSplitter, FloatSplitStaysCloseToTheDoubleSplit)
{
    constexpr int block = 512, blocks = 40, span = Split::controlInterval;
    afw::dsp::ThreeWayLinkwitzRiley<float> single;
    afw::dsp::ThreeWayLinkwitzRiley<double> reference;
    single.prepare ({ 48000.0, (juce::uint32)block, 2 });
    reference.prepare ({ 48000.0, (juce::uint32)block, 2 });

    juce::Random random (5);
    juce::AudioBuffer<float> input (2, block);
    juce::AudioBuffer<double> inputDouble (2, block);
    double signal = 0, worst = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < block; ++i)
            {
                // Drawn as float and then widened, which is exact, so both splitters receive the
                // same input and differ only in their arithmetic.
                const auto x = 0.5f * (random.nextFloat() - 0.5f);
                input.setSample (k, i, x);
                inputDouble.setSample (k, i, (double)x);
                signal += (double)x * x;
            }

        // Every span of the block gets its crossovers before the block is split. The block length
        // must be a multiple of the span, or the last move would reach past the end.
        for (int start = 0; start < block; start += span)
        {
            const auto t = (float)(b * block + start) / (float)(blocks * block);
            // The edges cross on the way: at t = 0 they are at 20 and about 164 Hz, but near t =
            // 0.52 the lower is at 5.4 kHz and the upper at 1.9 kHz.
            const auto lowerHz = Split::toFrequency (0.5f * (1.0f - std::cos (6.0f * t)) * 0.8f);
            const auto upperHz = Split::toFrequency (0.3f + 0.7f * std::abs (std::sin (5.0f * t)));
            single.moveCrossovers (start, span, lowerHz, upperHz);
            // Widens the float frequencies instead of computing them again in double, so both
            // splitters aim at the same targets.
            reference.moveCrossovers (start, span, (double)lowerHz, (double)upperHz);
        }
        single.split (juce::dsp::AudioBlock<const float> (input));
        reference.split (juce::dsp::AudioBlock<const double> (inputDouble));

        for (auto band : { Band::low, Band::middle, Band::high })
        {
            const auto ours = single.getBand (band, block);
            const auto theirs = reference.getBand ((afw::dsp::ThreeWayLinkwitzRiley<double>::Band)band, block);
            for (size_t k = 0; k < 2; ++k)
                for (size_t i = 0; i < (size_t)block; ++i)
                    worst = juce::jmax (
                        worst, std::abs ((double)ours.getSample ((int)k, (int)i) - theirs.getSample ((int)k, (int)i)));
        }
    }

    // The largest error of any sample, in dB below the input's RMS level.
    const auto rmsLevel = std::sqrt (signal / (2.0 * block * blocks));
    // The floor has to be given: the default of -100 dB would clip every smaller error to exactly
    // -100, and the strict comparison below would fail.
    const auto errorDb = juce::Decibels::gainToDecibels (worst / rmsLevel, -400.0);
    EXPECT_LT (errorDb, -100.0);
}

// Both crossovers sweep the whole range several times a second, against a reference in double written in juce's TPT
// form: over each span every crossover glides in equal steps of the warped frequency g = tan (pi f / rate), its
// coefficients worked out from g at every sample. The float split stays far below the signal (about -113 dB at worst
// here), where gliding the coefficients themselves would already stand out (about -58 dB, near 20 kHz).
TEST (ThreeBandSplitter, SweptSplitFollowsTheWarpedFrequencyGlide)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512, length = 94 * block, span = Split::controlInterval;
    // The lower edge swings between 0 and 0.9 five times a second, the upper between 0.1 and 1
    // with eight peaks a second, so they cross repeatedly.
    const auto lowerAt = [] (int i) { return 0.45f * (1.0f - std::cos (6.2831853f * 5.0f * (float)i / 48000.0f)); };
    const auto upperAt = [] (int i)
    { return 0.1f + 0.9f * std::abs (std::sin (6.2831853f * 4.0f * (float)i / 48000.0f)); };

    juce::Random random (3);
    juce::AudioBuffer<float> input (2, length), lower (1, length), upper (1, length);
    for (int i = 0; i < length; ++i)
    {
        for (int k = 0; k < 2; ++k)
            input.setSample (k, i, random.nextFloat() - 0.5f);
        lower.setSample (0, i, lowerAt (i));
        upper.setSample (0, i, upperAt (i));
    }

    // The reference, one channel: juce's TPT sections with g per sample.
    struct Reference
    {
        // Two state values per second-order section: two sections for each crossover and one for
        // the all-pass.
        double lower[4]{}, upper[4]{}, allPass[2]{};

        static void section (double* s, double g, double x, double& band, double& low)
        {
            // Solves the feedback loop for the current sample in closed form, with Butterworth
            // damping sqrt (2). With a steady input of 1 the states settle at 0 and 1, which gives
            // yH = 0, band = 0 and low = 1.
            const auto h = 1.0 / (1.0 + std::sqrt (2.0) * g + g * g);
            const auto yH = (x - (std::sqrt (2.0) + g) * s[0] - s[1]) * h;
            band = g * yH + s[0];
            // The trapezoidal step, equal to 2 * band - s[0]. The output has to be computed first,
            // as it needs the old state.
            s[0] = g * yH + band;
            low = g * band + s[1];
            s[1] = g * band + low;
        }

        static void crossover (double* s, double g, double x, double& low, double& high)
        {
            double band, low1, band2;
            section (s, g, x, band, low1);
            section (s + 2, g, low1, band2, low);
            // x - 2 sqrt (2) * band is the first section's all-pass output. Taking the low output
            // from it leaves the fourth-order high-pass, so low and high always add up to that
            // all-pass.
            high = x - 2.0 * std::sqrt (2.0) * band - low;
        }

        void split (double x, double gLower, double gUpper, double* bands)
        {
            double belowLower, aboveLower, band, unused;
            crossover (lower, gLower, x, belowLower, aboveLower);
            crossover (upper, gUpper, aboveLower, bands[1], bands[2]);
            // The middle and high bands together carry the phase shift of the upper crossover. The
            // low band skips that crossover, so it gets the same all-pass here; otherwise the
            // three would not add up flat.
            section (allPass, gUpper, belowLower, band, unused);
            bands[0] = belowLower - 2.0 * std::sqrt (2.0) * band;
        }
    };

    const auto warped = [&] (float normalised)
    { return std::tan (juce::MathConstants<double>::pi * (double)Split::toFrequency (normalised) / rate); };

    Splitter splitter;
    splitter.prepare ({ rate, (juce::uint32)block, 2 });
    Reference reference[2];
    // Starts at the target of the first span, so that span has equal ends and doesn't glide.
    auto gLower = warped (lowerAt (span - 1)), gUpper = warped (upperAt (span - 1));
    double signal = 0, worst = 0;
    for (int start = 0; start < length; start += block)
    {
        const auto part = [&] (const juce::AudioBuffer<float>& buffer)
        { return juce::dsp::AudioBlock<const float> (buffer).getSubBlock ((size_t)start, (size_t)block); };
        Split::process (splitter, part (input), part (lower), part (upper));

        for (int first = 0; first < block; first += span)
        {
            const auto fromLower = gLower, fromUpper = gUpper;
            // A span aims at the crossover of its last sample; the values in between are not used.
            gLower = warped (lowerAt (start + first + span - 1));
            gUpper = warped (upperAt (start + first + span - 1));
            for (int j = first; j < first + span; ++j)
            {
                // Ends at 1 on the last sample of the span, where g equals the target that the
                // next span starts from.
                const auto t = (double)(j - first + 1) / span;
                for (int k = 0; k < 2; ++k)
                {
                    const auto x = (double)input.getSample (k, start + j);
                    signal += x * x;
                    double bands[3];
                    reference[k].split (x, fromLower + (gLower - fromLower) * t, fromUpper + (gUpper - fromUpper) * t,
                                        bands);
                    for (auto band : { Band::low, Band::middle, Band::high })
                        worst = juce::jmax (
                            worst, std::abs (bands[(int)band] -
                                             (double)splitter.getBand (band, (size_t)block).getSample (k, (size_t)j)));
                }
            }
        }
    }

    // The largest difference of any sample, in dB below the input's RMS level.
    const auto differenceDb = juce::Decibels::gainToDecibels (worst / std::sqrt (signal / (2.0 * length)), -400.0);
    EXPECT_LT (differenceDb, -100.0);
}
