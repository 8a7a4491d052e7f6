/*
 * Checks a moving average of the absolute signal level over a window set in milliseconds. Samples
 * are replaced in place by their averages, and the window carries over from block to block, so the
 * result must not depend on how the signal is cut up. The alternative, advance, takes samples into
 * the window without writing averages. Prepare comes first, since the window's length in samples
 * depends on the rate.
 */
#include "afw_dsp/RMSAverager.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using Averager = afw::dsp::RMSAverager<float>;

// Takes the signal by value and overwrites that copy. The last block is cut to what remains: 7200
// samples in blocks of 512 end with one of 32.
std::vector<float> average (Averager& averager, std::vector<float> x, size_t blockSize)
{
    for (size_t start = 0; start < x.size(); start += blockSize)
    {
        float* p = x.data() + start;
        averager.process (juce::dsp::AudioBlock<float> (&p, 1, juce::jmin (blockSize, x.size() - start)));
    }
    return x;
}
} // namespace

TEST (RMSAverager, WindowLengthFollowsTimeAndRate)
{
    struct Case
    {
        float ms;
        double rate;
        int length;
    };
    // The length is time times rate, for instance 0.05 s * 44100 = 2205. The last case comes to
    // 0.044 samples and has to be raised to 1, as an empty window has no average.
    const Case cases[] = {
        { 50.0f, 44100.0, 2205 }, { 50.0f, 48000.0, 2400 }, { 10.0f, 96000.0, 960 }, { 0.001f, 44100.0, 1 }
    };
    for (const auto& c : cases)
    {
        Averager averager;
        averager.prepare ({ c.rate, 512, 1 });
        averager.setRMSTime (c.ms);
        EXPECT_EQ (averager.getWindowLength(), c.length) << c.ms << " ms at " << c.rate;
    }
}

TEST (RMSAverager, AveragesTheAbsoluteLevelOverTheWindowFromSilence)
{
    const float level = 0.0631f; // -24 dB
    std::vector<float> x (12000);
    // The sign alternates, so a plain mean would be near zero. Only averaging the absolute value
    // gives the level.
    for (size_t n = 0; n < x.size(); ++n)
        x[n] = n % 2 == 0 ? level : -level;

    // Blocks shorter and longer than the 2400-sample window.
    for (size_t blockSize : { size_t (64), size_t (512), size_t (4096) })
    {
        Averager averager;
        averager.prepare ({ 48000.0, 4096, 1 });
        const auto y = average (averager, x, blockSize);

        // The window starts out full of zeros, so sample n averages to (n + 1) * level / 2400
        // until it is filled. That gives half the level at 1199 and the full level from 2399 on.
        const std::pair<size_t, float> expected[] = {
            { 0, level / 2400.0f }, { 1199, level * 0.5f }, { 2398, level * 2399.0f / 2400.0f },
            { 2399, level },        { 5000, level },        { 11999, level },
        };
        for (auto [n, value] : expected)
            EXPECT_NEAR (y[n], value, 1.0e-6f) << "sample " << n << ", blocks of " << blockSize;
    }
}

TEST (RMSAverager, ForgetsNonFiniteSamplesAndResets)
{
    Averager averager;
    averager.prepare ({ 48000.0, 512, 1 });
    // The 7200 samples span three windows of 2400, so the two bad samples have long left by the
    // end. A running sum that had taken in a NaN would never recover.
    std::vector<float> x (7200, 0.25f);
    x[10] = std::numeric_limits<float>::quiet_NaN();
    x[20] = std::numeric_limits<float>::infinity();

    auto y = average (averager, x, 512);
    for (auto v : y)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_NEAR (y.back(), 0.25f, 1.0e-6f);

    averager.reset();
    y = average (averager, std::vector<float> (100, 0.0f), 512);
    // Without the reset, 2300 of the 2400 window entries would still hold 0.25 after these 100
    // zeros.
    EXPECT_EQ (y.back(), 0.0f);
}

// Blocks taken in without their averages (shorter than the window, across its wrap, longer than it, non-finite)
// leave the window as processing them would: the averages after them match a averager that processed everything.
TEST (RMSAverager, AdvancingWithoutAveragesKeepsTheWindow)
{
    juce::Random random (11);
    std::vector<float> x (30000);
    for (size_t n = 0; n < x.size(); ++n)
        x[n] = (float)std::sin ((double)n * 0.001) * (random.nextFloat() * 2.0f - 1.0f);
    x[7000] = std::numeric_limits<float>::quiet_NaN();
    x[7001] = -std::numeric_limits<float>::infinity();

    Averager processed, advanced;
    for (auto* averager : { &processed, &advanced })
        averager->prepare ({ 48000.0, 8192, 1 });

    // The lengths 2399, 2400 and 2401 lie on either side of the window length. There are nine
    // entries, an odd number, so the second round swaps roles: 500 is advanced at b = 0 and
    // processed at b = 9.
    const size_t blocks[] = { 500, 1000, 3000, 5000, 100, 2399, 2400, 2401, 7000 };
    size_t start = 0;
    for (size_t b = 0; start < x.size(); ++b)
    {
        const auto n = juce::jmin (blocks[b % std::size (blocks)], x.size() - start);
        std::vector<float> expected (x.begin() + (long)start, x.begin() + (long)(start + n)), actual = expected;
        float* e = expected.data();
        float* a = actual.data();
        processed.process (juce::dsp::AudioBlock<float> (&e, 1, n));

        if (b % 2 == 0)
        {
            advanced.advance (juce::dsp::AudioBlock<const float> (&a, 1, n));
        }
        else
        {
            advanced.process (juce::dsp::AudioBlock<float> (&a, 1, n));
            // The tolerance is relative to the average, with a floor of about 1e-9 for averages
            // near zero.
            for (size_t i = 0; i < n; ++i)
                ASSERT_NEAR (actual[i], expected[i], 1.0e-6f * (expected[i] + 1.0e-3f)) << start + i;
        }
        start += n;
    }
}

TEST (RMSAverager, ProcessesWithoutAllocating)
{
    Averager averager;
    averager.prepare ({ 48000.0, 512, 2 });
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();

    tf::AllocationCounter counter;
    averager.process (juce::dsp::AudioBlock<float> (buffer));
    averager.advance (juce::dsp::AudioBlock<const float> (buffer));
    averager.process (juce::dsp::AudioBlock<float> (buffer));
    EXPECT_EQ (counter.getCount(), 0);
}
