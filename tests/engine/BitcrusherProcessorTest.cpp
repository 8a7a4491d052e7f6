#include "engine/dsp/crusher/BitcrusherProcessor.h"
#include "support/UnitTestProcessor.h"
#include "support/Signals.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
using Host = tf::UnitTestProcessor<BitcrusherProcessor>;
constexpr int blockSize = 256;

// Renders a stereo signal (the same in both channels unless given per channel) through the
// unit in blocks, with a constant detector value.
struct Rig
{
    explicit Rig (double sampleRate = 44100.0, float detectorValue = 1.0f)
        : detector (2, blockSize)
    {
        host.prepareToPlay (sampleRate, blockSize);
        detector.clear();
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (detector.getWritePointer (c), detectorValue, blockSize);
    }

    std::vector<std::vector<float>> render (const std::vector<std::vector<float>>& input)
    {
        auto output = input;
        const auto length = (int)input[0].size();
        for (int start = 0; start < length; start += blockSize)
        {
            const auto n = juce::jmin (blockSize, length - start);
            float* channels[] = { output[0].data() + start, output[1].data() + start };
            juce::dsp::AudioBlock<float> block (channels, 2, (size_t)n);
            host.startBlock (n);
            host.unit->process (juce::dsp::ProcessContextReplacing<float> (block),
                                juce::dsp::AudioBlock<float> (detector).getSubBlock (0, (size_t)n));
        }
        return output;
    }

    std::vector<float> renderMono (const std::vector<float>& input) { return render ({ input, input })[0]; }

    Host host;
    juce::AudioBuffer<float> detector;
};

double expand (double y)
{
    return (std::pow (72.37, y) - 1.0) / 71.37;
}
} // namespace

TEST (BitcrusherProcessor, DefaultsMixZeroAndSwitchOffPassTheInput)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> settings;
    };
    const Case cases[] = {
        { "defaults", {} },
        { "mix 0", { { "bitcrushBit Depth", 0.8f }, { "bitcrushSample Rate", 0.6f }, { "bitcrushMix", 0.0f } } },
        { "mix 0, band split",
          { { "bitcrushBit Depth", 0.8f }, { "bitcrushMix", 0.0f }, { "bitcrushbitLoFreq", 0.0f } } },
        { "switch off",
          { { "bitcrushBit Depth", 0.8f }, { "bitcrushSample Rate", 0.6f }, { "bitcrushbitcrusherBypass", 0.0f } } },
        { "detector 0 with full dynamic", { { "bitcrushBit Depth", 0.8f }, { "bitcrushbitDynamic", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (48000.0, 0.0f);
        rig.host.setAll (c.settings);
        const auto input = tf::noise (48000, 0.5f, 1);
        const auto output = rig.render ({ input, tf::noise (48000, 0.5f, 2) });
        EXPECT_EQ (output[0], input);
    }
}

// Split with an untouched middle band: the recombined bands are the input through two
// all-passes, in phase with it, so a half mix reinforces rather than cancels.
TEST (BitcrusherProcessor, SplitBandsRecombineInPhase)
{
    Rig rig;
    rig.host.setAll ({ { "bitcrushbitLoFreq", 0.2f }, { "bitcrushbitHiFreq", 0.9f }, { "bitcrushMix", 0.5f } });
    std::vector<float> sine (44100);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double)i / 44100.0);

    const auto output = rig.renderMono (sine);
    double dot = 0.0, inputEnergy = 0.0, outputEnergy = 0.0;
    for (size_t i = 22050; i < sine.size(); ++i)
    {
        dot += (double)sine[i] * output[i];
        inputEnergy += (double)sine[i] * sine[i];
        outputEnergy += (double)output[i] * output[i];
    }
    EXPECT_GT (dot / std::sqrt (inputEnergy * outputEnergy), 0.5);
    EXPECT_NEAR (outputEnergy / inputEnergy, 1.0, 0.02);
}

// A slow staircase through the whole range: the settled output levels are the expanded
// quantiser levels k / (steps / 2), scaled by the make-up gain, with one level fewer on the
// negative side.
TEST (BitcrusherProcessor, QuantisationLevelsFollowTheDepth)
{
    for (const auto depth : { 0.2f, 0.5f, 0.8f, 1.0f })
    {
        SCOPED_TRACE (depth);
        Rig rig;
        rig.host.setAll ({ { "bitcrushBit Depth", depth } });

        constexpr int stepCount = 8001, hold = 8;
        std::vector<float> input;
        for (int j = 0; j < stepCount; ++j)
            input.insert (input.end(), hold, -1.0f + 2.0f * (float)j / (float)(stepCount - 1));
        const auto output = rig.renderMono (input);

        const auto p = std::pow ((double)depth, 0.4);
        const auto half = std::exp2 (12.0 - 11.0 * (0.833 * p + 0.1)) / 2.0;
        const auto gain = std::pow (10.0, 10.0 * juce::jlimit (0.0, 1.0, (p - 0.6) / 0.3) / 20.0);

        std::set<long> positive, negative;
        for (size_t i = hold - 1; i < output.size(); i += hold)
        {
            // Zero crushes to the -100 dB floor of the level smoothing.
            if (std::abs (output[i]) < 2.0e-5 * gain)
                continue;
            (output[i] > 0 ? positive : negative).insert (std::lround (std::abs (output[i]) * 1.0e5));
        }

        ASSERT_EQ (positive.size(), (size_t)std::floor (half));
        ASSERT_EQ (negative.size(), half - 1.0 < 1.0 ? 0u : (size_t)std::floor (half - 1.0));

        int k = 1;
        for (const auto level : positive)
            EXPECT_NEAR ((double)level * 1.0e-5, gain * expand (k++ / half), 3.0e-4 * gain) << "level " << k - 1;
        k = 1;
        for (const auto level : negative)
            EXPECT_NEAR ((double)level * 1.0e-5, gain * expand (k++ / half), 3.0e-4 * gain) << "level " << k - 1;
    }
}

// A rising ramp shows each renewal of the held value: the renewals come at whole-sample
// intervals around 96^s samples whose mean is 96^s, and each blends the input with the
// previous one by the hold length's fractional part.
TEST (BitcrusherProcessor, HoldLengthsFollowTheSampleRateSetting)
{
    for (const auto sampleRate : { 44100.0, 96000.0 })
        for (const auto setting : { 0.0f, 0.25f, 0.3036f, 0.5f, 0.77f, 1.0f })
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, setting " + juce::String (setting));
            Rig rig (sampleRate);
            rig.host.setAll ({ { "bitcrushSample Rate", setting } });

            constexpr int length = 19200;
            constexpr double step = 5.0e-5;
            std::vector<float> input (length);
            for (int i = 0; i < length; ++i)
                input[(size_t)i] = (float)(i * step);
            const auto output = rig.renderMono (input);

            const auto holdLength = std::pow (96.0, (double)setting);
            const auto fraction = holdLength - std::floor (holdLength);
            std::vector<int> renewals;
            for (int i = 1; i < length; ++i)
                if (output[(size_t)i] != output[(size_t)i - 1])
                {
                    renewals.push_back (i);
                    // The value renewed at sample i is (1 - f) x[i] + f x[i - 1].
                    ASSERT_NEAR (output[(size_t)i], (i - fraction) * step, 1.0e-5) << "at " << i;
                }

            ASSERT_GT (renewals.size(), 50u);
            for (size_t r = 1; r < renewals.size(); ++r)
            {
                const auto interval = renewals[r] - renewals[r - 1];
                ASSERT_TRUE (interval == (int)std::floor (holdLength) || interval == (int)std::ceil (holdLength))
                    << interval;
            }
            const auto mean = (double)(renewals.back() - renewals.front()) / (double)(renewals.size() - 1);
            EXPECT_NEAR (mean, holdLength, 0.01 * holdLength);
        }
}

// Each of the six destinations, mapped onto a source, changes what the unit does.
TEST (BitcrusherProcessor, EveryDestinationIsModulated)
{
    const std::vector<std::pair<juce::String, float>> base{ { "bitcrushBit Depth", 0.5f },
                                                            { "bitcrushSample Rate", 0.3f } };
    const std::pair<int, float> cases[] = { { 0, 0.95f }, { 1, 0.9f }, { 2, 1.0f },
                                            { 3, 0.0f },  { 4, 0.6f }, { 5, 0.4f } };
    const auto input = tf::noise (22050, 0.5f, 1);

    Rig plain (44100.0, 0.0f);
    plain.host.setAll (base);
    const auto reference = plain.renderMono (input);

    for (const auto& [destination, sourceValue] : cases)
    {
        SCOPED_TRACE (destination);
        Rig rig (44100.0, 0.0f);
        rig.host.setAll (base);
        rig.host.sources->values[3] = sourceValue;
        rig.host.assign (destination, 3);
        EXPECT_GT (tf::rmsDifference (rig.renderMono (input), reference), 0.01);
    }
}

// A non-finite input sample is crushed as silence and leaves no trace in the next block.
TEST (BitcrusherProcessor, RecoversFromANonFiniteInput)
{
    for (const auto split : { false, true })
    {
        SCOPED_TRACE (split);
        Rig rig;
        rig.host.setAll ({ { "bitcrushBit Depth", 0.6f },
                           { "bitcrushSample Rate", 0.4f },
                           { "bitcrushbitLoFreq", split ? 0.2f : 0.0f } });
        auto input = tf::noise (blockSize, 0.5f, 1);
        input[10] = std::numeric_limits<float>::infinity();
        input[11] = std::numeric_limits<float>::quiet_NaN();
        rig.renderMono (input);

        for (const auto x : rig.renderMono (tf::noise (blockSize, 2.0f, 1)))
            ASSERT_TRUE (std::isfinite (x));
    }
}

// Switching off fades the crushed share out over the switch's 20 ms ramp, blocks that end the
// ramp included, and then passes the input untouched.
TEST (BitcrusherProcessor, SwitchingOffFadesOutThenPasses)
{
    Rig rig (48000.0);
    rig.host.setAll ({ { "bitcrushBit Depth", 0.8f } });
    const auto input = tf::noise (4800, 0.5f, 1);
    rig.renderMono (input);

    rig.host.set ("bitcrushbitcrusherBypass", 0.0f);
    const auto output = rig.renderMono (input);
    const auto rampLength = 960;

    auto errorOver = [&] (int from, int to)
    {
        double sum = 0.0;
        for (int i = from; i < to; ++i)
            sum += std::abs (output[(size_t)i] - input[(size_t)i]);
        return sum / (to - from);
    };
    EXPECT_GT (errorOver (0, 240), 2.0 * errorOver (480, 720));
    EXPECT_GT (errorOver (720, 960), 0.0);
    for (int i = rampLength; i < 4800; ++i)
        ASSERT_EQ (output[(size_t)i], input[(size_t)i]) << i;
}

// A mono unit crushes its one channel as a stereo unit crushes each of two equal ones.
TEST (BitcrusherProcessor, MonoMatchesEachChannelOfStereo)
{
    const std::vector<std::pair<juce::String, float>> settings{ { "bitcrushBit Depth", 0.7f },
                                                                { "bitcrushSample Rate", 0.3f } };
    const auto input = tf::noise (8192, 0.5f, 1);
    Rig stereo;
    stereo.host.setAll (settings);
    const auto expected = stereo.render ({ input, input });
    ASSERT_EQ (expected[0], expected[1]);

    Rig mono;
    mono.host.unit->prepare ({ 44100.0, (juce::uint32)blockSize, 1 });
    mono.host.setAll (settings);
    auto output = input;
    for (int start = 0; start < (int)input.size(); start += blockSize)
    {
        float* channels[] = { output.data() + start };
        juce::dsp::AudioBlock<float> block (channels, 1, (size_t)blockSize);
        mono.host.startBlock (blockSize);
        mono.host.unit->process (juce::dsp::ProcessContextReplacing<float> (block),
                                 juce::dsp::AudioBlock<float> (mono.detector));
    }
    EXPECT_EQ (output, expected[0]);
}
