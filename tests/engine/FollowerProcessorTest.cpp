#include "engine/FollowerProcessor.h"
#include "engine/PluginProcessor.h"
#include "engine/Utils.h"

#include <gtest/gtest.h>

// The level in dB comes from a branch-free logarithm: over levels from -240 dB to +24 dB, fed as noise through the
// envelope, it stays within 1e-4 dB of std::log's, silence and levels under -200 dB give exactly -200 dB, and the
// follower gain is added on top.
TEST (FollowerProcessor, LevelInDecibelsMatchesTheLibraryLogarithm)
{
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& state = getSolvaneAudioProcessor (owner.get())->valueTreeState;
    FollowerProcessor follower (state);
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    follower.prepare ({ rate, (juce::uint32)blockSize, 2 });

    afw::dsp::PeakBallistics<float> reference[2];
    for (auto& envelope : reference)
    {
        envelope.setAttackTime (follower.parameters.getParameter (sidechain::attack));
        envelope.setReleaseTime (follower.parameters.getParameter (sidechain::followrelease));
        envelope.prepare (rate);
    }
    const auto gain = follower.parameters.getParameter (sidechain::followgain);

    juce::Random random (2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    int compared = 0, silent = 0;
    for (int block = 0; block < 400; ++block)
    {
        // Left sweeps up over the blocks; right is silent every other block.
        const auto db = -240.0f + 264.0f * (float)block / 400.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            buffer.setSample (0, i, juce::Decibels::decibelsToGain (db, -1000.0f) * (random.nextFloat() * 2.0f - 1.0f));
            buffer.setSample (1, i, block % 2 == 0 ? 0.0f : 0.3f * random.nextFloat());
        }

        juce::AudioBuffer<float> expected (buffer);
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* x = expected.getWritePointer (ch);
            reference[ch].process (x, blockSize);
            reference[ch].snapToZero();
            for (int i = 0; i < blockSize; ++i)
                x[i] = (x[i] > 0.0f ? juce::jmax (-200.0f, 20.0f * std::log10 (x[i])) : -200.0f) + gain;
        }

        juce::dsp::AudioBlock<float> audio (buffer);
        follower.processBeforeMeter (juce::dsp::ProcessContextReplacing<float> (audio));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto want = expected.getSample (ch, i), got = buffer.getSample (ch, i);
                if (want == -200.0f + gain)
                {
                    ASSERT_EQ (got, want) << "block " << block << ", channel " << ch << ", sample " << i;
                    ++silent;
                }
                else
                {
                    ASSERT_NEAR (got, want, 1.0e-4f) << "block " << block << ", channel " << ch << ", sample " << i;
                    ++compared;
                }
            }
    }
    EXPECT_GT (compared, 100000);
    EXPECT_GT (silent, 30000);
}
