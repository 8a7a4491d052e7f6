#include "afw_dsp/Limiter.h"
#include "afw_dsp/ProcessorWithBypass.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using Limiter = afw::dsp::Limiter<float>;

namespace
{
constexpr int blockSize = 256;

// Two channels of unrelated material: a 110 Hz sine on the left, a 3 kHz sine over noise on the right.
juce::AudioBuffer<float> programme (int numSamples, float gain, double sampleRate = 48000.0)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (7);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<double> (i) / sampleRate;
        buffer.setSample (0, i,
                          gain * 0.9f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 110.0 * t)));
        buffer.setSample (1, i,
                          gain *
                              (0.6f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t)) +
                               0.3f * (random.nextFloat() * 2.0f - 1.0f)));
    }

    return buffer;
}

template<typename Processor>
void renderInBlocks (const Processor& process, juce::AudioBuffer<float>& buffer, int start = 0, int end = -1)
{
    end = end < 0 ? buffer.getNumSamples() : end;

    for (int i = start; i < end; i += blockSize)
    {
        auto block =
            juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t)i, (size_t)std::min (blockSize, end - i));
        process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start, int end)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch, start), b.getReadPointer (ch, start),
                         sizeof (float) * (size_t)(end - start)) != 0)
            return false;
    return true;
}

// Writes 1 into every sample and counts its blocks: what comes out of a bypass is then its mix amount.
struct Ones
{
    void prepare (const juce::dsp::ProcessSpec&) {}
    void reset() { ++resets; }
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
    {
        context.getOutputBlock().fill (1.0f);
        ++blocks;
    }

    int blocks = 0;
    int resets = 0;
};

// Samples until a ramp from silence to ones reaches 1 exactly.
int rampLength (const juce::AudioBuffer<float>& rendered)
{
    for (int i = 0; i < rendered.getNumSamples(); ++i)
        if (rendered.getSample (0, i) == 1.0f && rendered.getSample (1, i) == 1.0f)
            return i + 1;
    return -1;
}
} // namespace

TEST (Limiter, TwelveDecibelsInFrontNeverPassTheCeilingAndQuietMaterialComesBackUntouched)
{
    constexpr double rate = 48000.0;
    Limiter limiter;
    limiter.prepare ({ rate, blockSize, 2 });

    const int loud = static_cast<int> (rate); // 1 s at +12 dB, then 2 s at half the level it had
    auto input = programme (loud, 3.98f);
    auto quiet = programme (static_cast<int> (rate * 2), 0.5f);
    auto output = input;
    renderInBlocks ([&] (const auto& c) { limiter.process (c); }, output);

    EXPECT_GT (input.getMagnitude (0, loud), 3.5f);
    EXPECT_LE (output.getMagnitude (0, loud), 1.0f + 1.0e-6f);
    EXPECT_GT (output.getMagnitude (0, loud), 0.99f); // it limits, it does not duck

    // Both channels take the same gain: the quieter right channel is held down with the left.
    EXPECT_LT (output.getMagnitude (1, loud / 2, loud / 2), input.getMagnitude (1, loud / 2, loud / 2) / 2.0f);

    auto quietOut = quiet;
    renderInBlocks ([&] (const auto& c) { limiter.process (c); }, quietOut);
    const auto releasedFrom = static_cast<int> (rate); // the 300 ms release has run out well before 1 s
    EXPECT_LT (quietOut.getSample (0, 100), quiet.getSample (0, 100) * 0.999f);
    EXPECT_TRUE (bitIdentical (quietOut, quiet, releasedFrom, quiet.getNumSamples()));
}

// The gain comes from a series in place of std::exp2: against the follower and an exact exponential worked out
// here, every output sample is at most one float rounding above and 0.000003 dB below, over 60 dB of overshoot and
// its release.
TEST (Limiter, GainIsTheExactExponentialOfTheFollowedOvershootNeverAbove)
{
    constexpr double rate = 44100.0;
    Limiter limiter;
    limiter.prepare ({ rate, blockSize, 2 });
    juce::dsp::BallisticsFilter<float> follower;
    follower.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    follower.setAttackTime (0.0f);
    follower.setReleaseTime (300.0f);
    follower.prepare ({ rate, blockSize, 1 });

    // Bursts from 0 to +60 dB over the ceiling, each followed by a quiet stretch for the release.
    auto input = programme ((int)rate * 8, 1.0f, rate);
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto burst = i / (int)(rate / 2);
        const auto gain = i % (int)(rate / 2) < (int)rate / 20 ? std::pow (10.0f, 0.2f * (float)burst) : 0.1f;
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, i, input.getSample (ch, i) * gain);
    }

    auto output = input;
    renderInBlocks ([&] (const auto& c) { limiter.process (c); }, output);

    constexpr float dbPerOctave = 6.0205999132796239f;
    double lowest = 1.0, highest = 1.0;
    int compared = 0;
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto level = juce::jmax (std::abs (input.getSample (0, i)), std::abs (input.getSample (1, i)));
        const auto followed = follower.processSample (0, level > 1.0f ? dbPerOctave * std::log2 (level) : 0.0f);
        if (followed <= 0.0f)
        {
            ASSERT_EQ (output.getSample (0, i), input.getSample (0, i)) << i;
            continue;
        }

        const auto exact = std::exp2 ((double)(-followed / dbPerOctave));
        for (int ch = 0; ch < 2; ++ch)
            if (input.getSample (ch, i) != 0.0f)
            {
                const auto ratio = (double)output.getSample (ch, i) / ((double)input.getSample (ch, i) * exact);
                lowest = juce::jmin (lowest, ratio);
                highest = juce::jmax (highest, ratio);
                ++compared;
            }
    }

    EXPECT_GT (compared, 100000);
    EXPECT_LE (highest, 1.0 + 6.0e-8);
    EXPECT_GE (lowest, 1.0 - 3.5e-7);
}

TEST (ProcessorWithBypass, CrossFadeLengthsInSamples)
{
    // The mixer as constructed ramps 0.02 s; the bypass's preparation makes it 0.05 s. Right after a preparation
    // the mix sits at dry, so switching on fades in from the unprocessed signal.
    struct Case
    {
        double rate;
        bool throughBypassPrepare;
        int expected;
    };
    const Case cases[] = {
        { 44100.0, false, 882 }, { 48000.0, false, 960 }, { 44100.0, true, 2205 }, { 48000.0, true, 2400 }
    };

    for (const auto& c : cases)
    {
        afw::dsp::ProcessorWithBypass<Ones> bypass;
        const juce::dsp::ProcessSpec spec{ c.rate, blockSize, 2 };

        juce::AudioBuffer<float> rendered (2, 3000);
        const auto render = [&]
        {
            rendered.clear();
            renderInBlocks ([&] (const auto& ctx) { bypass.process (ctx); }, rendered);
        };

        if (c.throughBypassPrepare)
        {
            // A second preparation while on starts from dry again.
            bypass.prepare (spec);
            bypass.setEnabled (true);
            render();
            ASSERT_EQ (rendered.getSample (0, 2999), 1.0f);
            bypass.prepare (spec);
        }
        else
        {
            bypass.dryWet.prepare (spec);
            bypass.dryWet.setCurrentAndTargetMix (0.0f);
        }

        bypass.setEnabled (true);
        render();

        SCOPED_TRACE (testing::Message() << c.rate << (c.throughBypassPrepare ? " prepared" : " constructed"));
        EXPECT_EQ (rendered.getSample (0, 0), 1.0f / static_cast<float> (c.expected));
        EXPECT_EQ (rampLength (rendered), c.expected);
    }
}

TEST (ProcessorWithBypass, SwitchedOffAndSettledItIsNotRunAndPassesBitExact)
{
    constexpr double rate = 44100.0;
    const juce::dsp::ProcessSpec spec{ rate, blockSize, 2 };

    afw::dsp::ProcessorWithBypass<Ones> counted;
    counted.prepare (spec);
    afw::dsp::ProcessorWithBypass<Limiter> limiter;
    limiter.prepare (spec);

    const int fade = 2205;
    const int length = 4 * fade;
    auto input = programme (length, 3.98f, rate);
    juce::AudioBuffer<float> ones (2, length);
    ones.clear();
    auto limited = input;

    for (auto on : { true, false })
    {
        counted.setEnabled (on);
        limiter.setEnabled (on);
        const auto from = on ? 0 : length / 2;
        renderInBlocks ([&] (const auto& c) { counted.process (c); }, ones, from, from + length / 2);
        renderInBlocks ([&] (const auto& c) { limiter.process (c); }, limited, from, from + length / 2);
    }

    // Fading out ends at dry on the ramp's last sample; every block after it passes without running the processor.
    const auto silentFrom = length / 2 + fade;
    EXPECT_GT (ones.getSample (0, silentFrom - 2), 0.0f);
    EXPECT_EQ (ones.getMagnitude (silentFrom - 1, length - silentFrom + 1), 0.0f);
    const auto blocksOf = [] (int samples) { return (samples + blockSize - 1) / blockSize; };
    EXPECT_EQ (counted.processor.blocks, blocksOf (length / 2) + blocksOf (fade));
    EXPECT_EQ (counted.processor.resets, 1);
    EXPECT_TRUE (bitIdentical (limited, input, silentFrom - 1, length));
    EXPECT_LE (limited.getMagnitude (fade, length / 2 - fade), 1.0f + 1.0e-6f);
    EXPECT_GT (limited.getMagnitude (silentFrom - 1, length - silentFrom + 1), 3.5f);
}

TEST (ProcessorWithBypass, ProcessingAllocatesNothing)
{
    afw::dsp::ProcessorWithBypass<Limiter> limiter;
    limiter.prepare ({ 48000.0, blockSize, 2 });
    auto buffer = programme (20 * blockSize, 3.98f);

    tf::AllocationCounter counter;
    for (auto on : { true, false, true })
    {
        limiter.setEnabled (on);
        renderInBlocks ([&] (const auto& c) { limiter.process (c); }, buffer);
    }
    EXPECT_EQ (counter.getCount(), 0);
}
