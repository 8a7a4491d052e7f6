#include "engine/dsp/SampleAndHoldContinuous.h"

#include <array>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Two holds run as a pair give, bit for bit, what each gives run alone: over hold lengths moving every few samples,
// whole and fractional, and after the two were fed apart (the pair then falls back to one loop each).
TEST (SampleAndHoldContinuous, PairMatchesEachHoldRunAlone)
{
    juce::Random random (3);
    std::array<std::vector<float>, 2> input;
    for (auto& channel : input)
        for (int i = 0; i < 6000; ++i)
            channel.push_back (2.0f * random.nextFloat() - 1.0f);

    SampleAndHoldContinuous pair[2], alone[2];
    auto output = input;
    auto expected = input;
    for (int start = 0, j = 0; start < 6000; start += 16, ++j)
    {
        const auto rate = j % 7 == 0 ? 44100.0f : 44100.0f / (1.0f + 95.0f * random.nextFloat());
        for (auto* holds : { pair, alone })
            for (int k = 0; k < 2; ++k)
                holds[k].setHoldRate (rate);

        // Once, only the left channels move on.
        if (j == 200)
        {
            pair[0].process (output[0].data() + start, 16);
            alone[0].process (expected[0].data() + start, 16);
            continue;
        }

        SampleAndHoldContinuous::processPair (pair[0], pair[1], output[0].data() + start, output[1].data() + start, 16);
        for (int k = 0; k < 2; ++k)
            alone[k].process (expected[(size_t)k].data() + start, 16);
    }

    EXPECT_EQ (output[0], expected[0]);
    EXPECT_EQ (output[1], expected[1]);
    EXPECT_NE (output[0], input[0]);
}
