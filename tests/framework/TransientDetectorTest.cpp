/*
 * Checks the curve the transient detector puts out and the Hilbert filters it rests on. Several
 * tests push signals through a detector in blocks and look at the result: where it crosses 0.5,
 * how high it peaks and how it falls back. One test runs a sample-by-sample model next to the
 * detector and compares the two exactly, and another compares magnitudes from two pair types. A
 * detector has to be prepared with rate, block size and channel count before it processes, and it
 * carries its state from block to block.
 */
#include "afw_dsp/TransientDetector.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Detector = afw::dsp::TransientDetector<float>;

// Runs a mono or stereo signal through a fresh detector in blocks; returns
// every output channel.
std::vector<std::vector<float>> detect (const std::vector<std::vector<float>>& input, double sampleRate,
                                        int blockSize = 480)
{
    // A new detector for each call starts without history, so one signal's tail cannot colour the
    // result of the next.
    Detector detector;
    const auto channels = input.size();
    detector.prepare ({ sampleRate, (juce::uint32)blockSize, (juce::uint32)channels });

    // The first channel sets the length for all of them, so the input needs at least one channel
    // and no channel may be shorter than the first.
    const auto length = input[0].size();
    std::vector<std::vector<float>> output (channels, std::vector<float> (length));
    std::vector<const float*> in (channels);
    std::vector<float*> out (channels);
    for (size_t start = 0; start < length; start += (size_t)blockSize)
    {
        // The last block shrinks to what is left: 1000 samples in blocks of 480 run as 480, 480
        // and 40.
        const auto n = juce::jmin ((size_t)blockSize, length - start);
        for (size_t k = 0; k < channels; ++k)
        {
            in[k] = input[k].data() + start;
            out[k] = output[k].data() + start;
        }
        juce::dsp::AudioBlock<const float> inBlock (in.data(), channels, n);
        juce::dsp::AudioBlock<float> outBlock (out.data(), channels, n);
        detector.process (juce::dsp::ProcessContextNonReplacing<float> (inBlock, outBlock));
    }
    return output;
}

} // namespace

TEST (TransientDetector, HilbertDesignHasTheStatedOrder)
{
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        transient_shaper::IirHilbert hilbert;
        hilbert.init (rate, 20.0, 200.0, 100.0, 2);
        EXPECT_EQ (hilbert.getOrder(), 11) << rate;
        // The order is split over two chains, 6 + 5 = 11; an odd order leaves one chain a section
        // longer.
        EXPECT_EQ (hilbert.getNumSectionsA(), 6) << rate;
        EXPECT_EQ (hilbert.getNumSectionsB(), 5) << rate;
    }
}

TEST (TransientDetector, HilbertPairGivesAFlatEnvelopeAcrossItsBand)
{
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
        for (auto frequency : { 20.0, 30.0, 60.0, 100.0, 150.0, 200.0 })
        {
            transient_shaper::IirHilbertEnvelopeProcessor envelope;
            envelope.init (rate, 20.0, 200.0, 100.0, 1);
            // Both start on the wrong side of the expected 1, so the first measured sample
            // replaces them.
            float lowest = 10.0f, highest = 0.0f;
            // Three seconds are run but just the last one is measured, which keeps the filters'
            // start-up out of the result.
            for (int n = 0; n < (int)rate * 3; ++n)
            {
                const auto x = (float)std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / rate);
                const auto e = envelope.processSample (0, x);
                if (n > (int)rate * 2)
                {
                    lowest = juce::jmin (lowest, e);
                    highest = juce::jmax (highest, e);
                }
            }
            // A sine of amplitude 1 has a constant envelope of 1. Checking the lowest and highest
            // values bounds the ripple, which an average would hide.
            EXPECT_NEAR (lowest, 1.0f, 1.0e-4f) << rate << " Hz rate, " << frequency << " Hz";
            EXPECT_NEAR (highest, 1.0f, 1.0e-4f) << rate << " Hz rate, " << frequency << " Hz";
        }
}

TEST (TransientDetector, EachDrumHitFiresOnceAtItsOnset)
{
    const double rate = 48000.0;
    // Converts milliseconds to whole samples, rounding down: 1 ms at 48 kHz is 48 samples.
    const auto ms = [rate] (double t) { return (size_t)(t * rate / 1000.0); };

    // Snare-like noise hits and tom-like tone hits at different levels; one hit
    // only on the right channel.
    struct Hit
    {
        size_t onset;
        float level;
        bool tone, rightOnly;
    };
    // Onsets lie 24000 samples (500 ms) apart, so the output can fall back before the next hit.
    // Levels span a factor of 16, from 0.05 to 0.8, so a detector that depended on absolute level
    // would miss the quiet hit.
    const Hit hits[] = {
        { 4800, 0.8f, false, false },
        { 28800, 0.05f, true, false },
        { 52800, 0.3f, false, true },
        { 76800, 0.5f, true, false },
    };

    std::vector<float> left (105600, 0.0f), right (105600, 0.0f);
    const auto hiss = tf::noise (ms (300), 1.0f, 3);
    for (const auto& hit : hits)
        for (size_t i = 0; i < hiss.size(); ++i)
        {
            const auto body =
                hit.tone ? (float)std::sin (2.0 * juce::MathConstants<double>::pi * 400.0 * (double)i / rate) : hiss[i];
            // With a 40 ms time constant the hit has dropped to exp(-7.5), about 0.0006 of its
            // level, when it is cut off at 300 ms, so the cut makes no audible edge. A tone hit
            // starts at sine phase 0, so its very first sample is 0.
            right[hit.onset + i] = hit.level * body * std::exp (-(float)i / (float)ms (40));
            left[hit.onset + i] = hit.rightOnly ? 0.0f : right[hit.onset + i];
        }

    const auto out = detect ({ left, right }, rate);
    // Both outputs must carry the same curve, even for the hit that is on the right only; after
    // this, looking at one channel is enough.
    EXPECT_EQ (out[0], out[1]);
    const auto& value = out[0];

    std::vector<size_t> firings;
    // A firing is an upward crossing of 0.5, so staying above it counts once. The loop starts at 1
    // because it looks back one sample.
    for (size_t n = 1; n < value.size(); ++n)
        if (value[n] >= 0.5f && value[n - 1] < 0.5f)
            firings.push_back (n);
    // Stops the test on a wrong count, since the loop below uses the hit index to read firings.
    ASSERT_EQ (firings.size(), std::size (hits));

    for (size_t h = 0; h < std::size (hits); ++h)
    {
        const auto onset = hits[h].onset;
        EXPECT_GE (firings[h], onset);
        EXPECT_LE (firings[h], onset + ms (1)) << "hit " << h;

        // The 400 ms window ends before the next onset at 500 ms. max_element returns the first of
        // equal maxima, so the time check below measures when the peak is first reached.
        const auto peak = std::max_element (value.begin() + (long)onset, value.begin() + (long)(onset + ms (400)));
        EXPECT_GE (*peak, 0.99f) << "hit " << h;
        EXPECT_LE ((size_t)(peak - value.begin()), onset + ms (10)) << "hit " << h;
        EXPECT_LT (value[onset + ms (250)], 0.05f) << "hit " << h;
    }
}

TEST (TransientDetector, SteadySignalsDoNotFire)
{
    const double rate = 48000.0;
    const auto length = (size_t)rate * 4;
    // The first half second is skipped for the steady signals, because their start out of silence
    // is itself an onset.
    const auto settled = (size_t)rate / 2;

    std::vector<float> silence (length, 0.0f), tone (length);
    for (size_t n = 0; n < length; ++n)
        tone[n] = 0.5f * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double)n / rate);

    const auto silent = detect ({ silence }, rate)[0];
    // Silence must give exactly 0, not just a small value.
    EXPECT_TRUE (std::all_of (silent.begin(), silent.end(), [] (float v) { return v == 0.0f; }));

    const auto steadyTone = detect ({ tone, tone }, rate)[0];
    EXPECT_LT (*std::max_element (steadyTone.begin() + (long)settled, steadyTone.end()), 1.0e-3f);

    // Broadband noise keeps the fast follower on its peaks, so the value hovers
    // well above 0, but it never rises to what a hit gives.
    for (int seed : { 1, 2, 3 })
    {
        const auto steadyNoise = detect ({ tf::noise (length, 0.5f, seed) }, rate)[0];
        EXPECT_LT (*std::max_element (steadyNoise.begin() + (long)settled, steadyNoise.end()), 0.7f) << seed;
    }
}

TEST (TransientDetector, RecoversFromNonFiniteInputAndDecaysWithoutSubnormals)
{
    const double rate = 44100.0;
    // The hit fills the first 0.1 s, which leaves more than ten seconds of silence for the output
    // to decay to exactly 0.
    std::vector<float> x (size_t (rate * 11), 0.0f);
    const auto hit = tf::noise (4410, 0.9f, 9);
    // The hit is copied before the NaN and the infinity are written, as the copy would otherwise
    // overwrite them.
    std::copy (hit.begin(), hit.end(), x.begin());
    x[100] = std::numeric_limits<float>::quiet_NaN();
    x[200] = -std::numeric_limits<float>::infinity();

    const auto out = detect ({ x }, rate)[0];
    for (auto v : out)
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
    // Sample 300 comes 100 samples after the infinity and still lies within the hit, so a high
    // value here shows that the bad samples did not stay in the filter states.
    EXPECT_GT (out[300], 0.9f);
    EXPECT_EQ (std::count_if (out.begin(), out.end(), [] (float v) { return std::fpclassify (v) == FP_SUBNORMAL; }), 0);
    EXPECT_EQ (out.back(), 0.0f);
}

TEST (TransientDetector, ProcessesWithoutAllocating)
{
    Detector detector;
    detector.prepare ({ 48000.0, 512, 2 });
    juce::AudioBuffer<float> in (2, 512), out (2, 512);
    in.clear();
    in.setSample (0, 10, 0.5f);
    juce::dsp::AudioBlock<float> inBlock (in), outBlock (out);

    // Created after prepare and the buffers, so their allocations stay out of the count.
    tf::AllocationCounter counter;
    for (int i = 0; i < 4; ++i)
    {
        detector.process (juce::dsp::ProcessContextNonReplacing<float> (inBlock, outBlock));
        // Processing in place overwrites the input block, so from the second round on the detector
        // is fed its own earlier output.
        detector.process (juce::dsp::ProcessContextReplacing<float> (inBlock));
    }
    EXPECT_EQ (counter.getCount(), 0);
}

// The detector runs stage by stage over runs of samples; the reference runs the same stages sample by sample with
// JUCE's high-pass and followers, snapping every 64 samples of a block and at its end. Every value must match bit
// for bit, so no onset moves by a sample, whatever the block lengths.
TEST (TransientDetector, StagedProcessingGivesTheSampleBySampleNumbers)
{
    const double rate = 48000.0;
    // Chain for one sample: high-pass, envelope, then a fast and a slow follower whose relative
    // difference is scaled, limited to 0..1 and smoothed by a third follower.
    struct Reference
    {
        juce::dsp::StateVariableTPTFilter<float> highPass;
        juce::dsp::BallisticsFilter<float> slow, fast, output;
        transient_shaper::IirHilbertEnvelopeProcessor envelope;

        explicit Reference (double sampleRate)
        {
            highPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
            highPass.setResonance (0.70710677f);
            // With no attack time the fast follower jumps to a rise while the slow one lags by its
            // 68 ms attack; that gap is the onset signal. Equal release times let both fall at the
            // same rate afterwards.
            fast.setAttackTime (0.0f);
            fast.setReleaseTime (200.0f);
            slow.setAttackTime (68.0f);
            slow.setReleaseTime (200.0f);
            output.setReleaseTime (270.0f);
            const juce::dsp::ProcessSpec mono{ sampleRate, 512, 1 };
            for (auto* follower : { &slow, &fast, &output })
            {
                follower->setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
                follower->prepare (mono);
            }
            envelope.init (sampleRate, 20.0, 200.0, 100.0, 1);
            highPass.prepare (mono);
            highPass.setCutoffFrequency (200.0f);
        }

        // Zeroes tiny filter states. This can change later results in their last bits, so it has
        // to happen at the same samples as in the detector.
        void snap()
        {
            for (auto* follower : { &slow, &fast, &output })
                follower->snapToZero();
            highPass.snapToZero();
            envelope.snapToZero();
        }

        float processSample (float x)
        {
            const auto e = envelope.processSample (0, highPass.processSample (0, x));
            // Raising the slow follower by 1.9 dB (about 1.245 times) puts it above the fast one
            // on a steady envelope, so the difference below is limited to 0.
            auto s = slow.processSample (0, e) * std::pow (10.0f, 1.9f * 0.05f);
            // Dividing by the slow level makes the value a ratio that hardly depends on loudness;
            // the small constant keeps the division defined in silence.
            auto f = juce::jmax (fast.processSample (0, e) - s, 0.0f) / (s + 1.0e-7f);
            // The factors are about 0.1, 0.0355 and 6.31, so a ratio of 0.355 maps to 0 and one of
            // 1.94 to 1.
            f = (f * std::pow (10.0f, -20.0f * 0.05f) - std::pow (10.0f, -29.0f * 0.05f)) *
                std::pow (10.0f, 16.0f * 0.05f);
            return output.processSample (0, juce::jlimit (0.0f, 1.0f, f));
        }
    };

    // Hits over quiet noise, a non-finite sample, and a decay into silence.
    const auto length = (size_t)rate * 3;
    auto left = tf::noise (length, 0.01f, 4), right = tf::noise (length, 0.01f, 5);
    const auto hit = tf::noise (2400, 0.9f, 6);
    for (auto onset : { (size_t)9000, (size_t)40017, (size_t)70001 })
        for (size_t i = 0; i < hit.size(); ++i)
            right[onset + i] += hit[i] * std::exp (-(float)i / 480.0f);
    // The infinity wins the maximum of the two channels, so the reference replaces this whole
    // sample by 0 although the right channel is finite.
    left[50000] = std::numeric_limits<float>::infinity();
    std::fill (left.begin() + 100000, left.end(), 0.0f);
    std::fill (right.begin() + 100000, right.end(), 0.0f);

    Reference reference (rate);
    Detector detector;
    detector.prepare ({ rate, 512, 2 });
    std::vector<float> expected (length), actual (length), actualRight (length);

    // Lengths just below, at and above the 64-sample run, plus uneven ones, up to the prepared
    // 512. One cycle covers 1240 samples, so the list repeats many times over the signal.
    const size_t blockLengths[] = { 1, 63, 64, 65, 512, 100, 7, 128, 300 };
    size_t start = 0;
    for (size_t b = 0; start < length; ++b)
    {
        const auto n = juce::jmin (blockLengths[b % std::size (blockLengths)], length - start);
        for (size_t j = 0; j < n; ++j)
        {
            // This is the larger signed sample, not the larger magnitude: -0.5 and 0.1 give 0.1.
            auto x = juce::jmax (left[start + j], right[start + j]);
            expected[start + j] = reference.processSample (std::isfinite (x) ? x : 0.0f);
            // The count restarts with each block: a block of 100 snaps after 64 samples and again
            // at its end.
            if (j % 64 == 63)
                reference.snap();
        }
        reference.snap();

        const float* in[] = { left.data() + start, right.data() + start };
        float* out[] = { actual.data() + start, actualRight.data() + start };
        juce::dsp::AudioBlock<const float> inBlock (in, 2, n);
        juce::dsp::AudioBlock<float> outBlock (out, 2, n);
        detector.process (juce::dsp::ProcessContextNonReplacing<float> (inBlock, outBlock));
        start += n;
    }

    ASSERT_EQ (actual, actualRight);
    // Guards against two curves that agree merely because nothing fired.
    ASSERT_GT (*std::max_element (expected.begin(), expected.end()), 0.9f);
    for (size_t i = 0; i < length; ++i)
        ASSERT_EQ (actual[i], expected[i]) << "sample " << i;
}

// The chains run on the platform's pair type; the portable pair, which processors without SSE2 run, must give the
// same magnitudes bit for bit, over designs of several chain lengths and a signal with a huge and a tiny stretch.
TEST (TransientDetector, HilbertMagnitudesAreTheSameOnThePortablePairType)
{
    for (const auto attenuationDb : { 40.0, 100.0, 160.0 })
    {
        transient_shaper::IirHilbert platform, portable;
        platform.init (48000.0, 20.0, 2000.0, attenuationDb, 1);
        portable.init (48000.0, 20.0, 2000.0, attenuationDb, 1);

        auto signal = tf::noise (4096, 0.5f, 8);
        // Squaring 3e30 overflows single precision and squaring 1e-30 underflows to 0, so these
        // stretches exercise the extremes of the magnitude calculation.
        std::fill (signal.begin() + 1000, signal.begin() + 1100, 3.0e30f);
        std::fill (signal.begin() + 2000, signal.begin() + 3000, 1.0e-30f);
        // Copied before processing, because processMagnitudes writes its results over the signal.
        auto portableSignal = signal;
        platform.processMagnitudes (0, signal.data(), signal.size());
        portable.processMagnitudesOn<afw::dsp::ScalarDoublePair> (0, portableSignal.data(), portableSignal.size());
        // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
        EXPECT_EQ (std::memcmp (signal.data(), portableSignal.data(), signal.size() * sizeof (float)), 0)
            << platform.getOrder();
    }
}
