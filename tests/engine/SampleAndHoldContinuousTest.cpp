#include "engine/dsp/crusher/SampleAndHoldContinuous.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// The hold written plainly, one sample at a time: what the run-wise form must reproduce bit for bit.
struct PlainHold
{
    void process (float* samples, int numSamples, double length)
    {
        const auto f = length - (double)(int)length;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            if (count > length)
            {
                while (count > length)
                    count -= length;
                value = (float)((1.0 - f) * x + f * previous);
            }
            count += 1.0;
            previous = x;
            samples[i] = value;
        }
    }

    double count = 0.0;
    float previous = 0.0f, value = 0.0f;
};
} // namespace

// Two holds run as a pair, and each hold run alone, give bit for bit what the plain hold gives: over hold lengths
// moving every few samples, whole and fractional, in spans of several lengths, and after the two were fed apart (the
// pair then falls back to one loop each).
TEST (SampleAndHoldContinuous, PairAndSingleMatchThePlainHold)
{
    juce::Random random (3);
    std::array<std::vector<float>, 2> input;
    for (auto& channel : input)
        for (int i = 0; i < 12000; ++i)
            channel.push_back (2.0f * random.nextFloat() - 1.0f);

    SampleAndHoldContinuous pair[2], alone[2];
    PlainHold plain[2];
    auto output = input, single = input, expected = input;
    constexpr int spans[] = { 16, 1, 5, 32, 100 };
    for (int start = 0, j = 0; start < 12000; start += spans[j++ % 5])
    {
        const auto span = juce::jmin (spans[j % 5], 12000 - start);
        const auto rate = j % 7 == 0 ? 44100.0f : 44100.0f / (1.0f + 95.0f * random.nextFloat());
        for (auto* holds : { pair, alone })
            for (int k = 0; k < 2; ++k)
                holds[k].setHoldRate (rate);
        const auto length = alone[0].getHoldLength();

        // Once, only the left channels move on.
        const auto channels = j == 300 ? 1 : 2;
        if (channels == 1)
            pair[0].process (output[0].data() + start, span);
        else
            SampleAndHoldContinuous::processPair (pair[0], pair[1], output[0].data() + start, output[1].data() + start,
                                                  span);

        for (size_t k = 0; k < (size_t)channels; ++k)
        {
            alone[k].process (single[k].data() + start, span);
            plain[k].process (expected[k].data() + start, span, length);
        }
    }

    EXPECT_EQ (output, expected);
    EXPECT_EQ (single, expected);
    EXPECT_NE (output[0], input[0]);
}

// The rate for a setting is, to the bit, the reference rate over 96^s (as pow gives it) over a fine grid of settings,
// and clamped outside 0 to 1.
TEST (SampleAndHoldContinuous, RateForSettingIsTheReferenceRateOverNinetySixToTheSetting)
{
    for (int i = 0; i <= 100000; ++i)
    {
        const auto s = (float)i / 100000.0f;
        ASSERT_EQ (SampleAndHoldContinuous::rateForSetting (s), (float)(44100.0 / std::pow (96.0, (double)s))) << s;
    }
    EXPECT_EQ (SampleAndHoldContinuous::rateForSetting (-1.0f), 44100.0f);
    EXPECT_EQ (SampleAndHoldContinuous::rateForSetting (2.0f), (float)(44100.0 / 96.0));
}
