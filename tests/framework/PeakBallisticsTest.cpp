#include "afw_dsp/PeakBallistics.h"

#include <gtest/gtest.h>

// The follower stands in for juce::dsp::BallisticsFilter in peak mode: same numbers, sample by sample and by block,
// at any times (zero attack included) and after a change of rate.
TEST (PeakBallistics, GivesTheNumbersOfJuceBallisticsFilterInPeakMode)
{
    struct Case
    {
        double rate;
        float attackMs, releaseMs;
    };
    const Case cases[] = { { 48000.0, 0.0f, 200.0f },
                           { 48000.0, 68.0f, 200.0f },
                           { 44100.0, 1.0f, 270.0f },
                           { 96000.0, 0.5f, 3.0f },
                           { 22050.0, 1.0e-4f, 0.0f } };

    for (const auto& c : cases)
    {
        juce::dsp::BallisticsFilter<float> reference;
        reference.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
        reference.prepare ({ 44100.0, 64, 1 });
        afw::dsp::PeakBallistics<float> bySample, byBlock;
        for (auto* follower : { &bySample, &byBlock })
            follower->prepare (44100.0);

        // Times set before the final rate, as a processor sets them in its constructor.
        reference.setAttackTime (c.attackMs);
        reference.setReleaseTime (c.releaseMs);
        reference.prepare ({ c.rate, 64, 1 });
        for (auto* follower : { &bySample, &byBlock })
        {
            follower->setAttackTime (c.attackMs);
            follower->setReleaseTime (c.releaseMs);
            follower->prepare (c.rate);
        }

        juce::Random random (5);
        std::vector<float> input (4000), blockOutput (4000);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = (i / 500) % 2 == 0 ? random.nextFloat() * 2.0f - 1.0f : 0.01f * random.nextFloat();

        blockOutput = input;
        for (size_t start = 0; start < input.size(); start += 333)
            byBlock.process (blockOutput.data() + start, juce::jmin ((size_t)333, input.size() - start));

        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto expected = reference.processSample (0, input[i]);
            ASSERT_EQ (bySample.processSample (input[i]), expected) << c.rate << " Hz, sample " << i;
            ASSERT_EQ (blockOutput[i], expected) << c.rate << " Hz, sample " << i;
        }
    }
}
