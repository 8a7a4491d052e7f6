#include "afw_dsp/BellCascade.h"
#include "afw_dsp/simd/FloatPair.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Svf = afw::dsp::SVF<float>;
constexpr size_t maxStages = 4;

struct BellSetting
{
    float cutoff, q, gainDb;
};

// Eight bells that differ enough to show one taking another's coefficients or states.
constexpr std::array<BellSetting, 2 * maxStages> bells{ { { 120.0f, 3.0f, 12.0f },
                                                          { 300.0f, 17.5f, -18.0f },
                                                          { 700.0f, 8.0f, 6.0f },
                                                          { 1500.0f, 2.5f, -9.0f },
                                                          { 2600.0f, 12.0f, 15.0f },
                                                          { 4000.0f, 5.0f, -6.0f },
                                                          { 9000.0f, 1.0f, 3.0f },
                                                          { 15000.0f, 20.0f, -24.0f } } };
constexpr double rate = 44100.0;

Svf::BellCoefficients coefficientsOf (const BellSetting& b)
{
    Svf f;
    f.prepare ({ rate, 16, 1 });
    f.setType (afw::dsp::SVFType::bell);
    f.setCutoffFrequency (b.cutoff);
    f.setResonance (b.q);
    f.setGain (b.gainDb);
    f.update();
    return f.getBellCoefficients();
}

template<typename V>
std::array<typename afw::dsp::BellCascade<V, maxStages>::Stage, maxStages> stagesOf()
{
    std::array<typename afw::dsp::BellCascade<V, maxStages>::Stage, maxStages> stages;
    for (size_t j = 0; j < maxStages; ++j)
        stages[j] = afw::dsp::BellCascade<V, maxStages>::makeStage (coefficientsOf (bells[2 * j]),
                                                                    coefficientsOf (bells[2 * j + 1]));
    return stages;
}

struct PairRun
{
    std::vector<float> left, right;
    std::array<float, 4 * maxStages> z1, z2;
};

// The pair through the first `numStages` stages in spans of `span` samples, from the given states, keeping bell
// k's states where bit k of `kept` is set in the first span (all bells carry on after it).
template<typename V>
PairRun runCascade (size_t numStages, unsigned kept, size_t span, const PairRun& from)
{
    afw::dsp::BellCascade<V, maxStages> cascade;
    cascade.z1 = from.z1;
    cascade.z2 = from.z2;
    const auto stages = stagesOf<V>();
    PairRun out = from;
    std::vector<float> pairs (2 * span);
    for (size_t start = 0; start < out.left.size(); start += span)
    {
        const auto length = std::min (span, out.left.size() - start);
        for (size_t i = 0; i < length; ++i)
            pairs[2 * i] = out.left[start + i], pairs[2 * i + 1] = out.right[start + i];
        cascade.process (stages.data(), numStages, start == 0 ? kept : ~0u, pairs.data(), length);
        for (size_t i = 0; i < length; ++i)
            out.left[start + i] = pairs[2 * i], out.right[start + i] = pairs[2 * i + 1];
    }
    out.z1 = cascade.z1;
    out.z2 = cascade.z2;
    return out;
}

// Each channel alone through each bell's own step, bell after bell.
PairRun runBellByBell (size_t numStages, unsigned kept, const PairRun& from)
{
    PairRun out = from;
    for (size_t k = 0; k < 2 * numStages; ++k)
    {
        const auto c = coefficientsOf (bells[k]);
        for (size_t channel = 0; channel < 2; ++channel)
        {
            auto& z1 = out.z1[2 * k + channel];
            auto& z2 = out.z2[2 * k + channel];
            if (((kept >> k) & 1u) == 0)
                z1 = z2 = 0.0f;
            for (auto& x : channel == 0 ? out.left : out.right)
                x = Svf::processBell (c, z1, z2, x);
        }
    }
    return out;
}

bool sameBits (const PairRun& a, const PairRun& b)
{
    const auto same = [] (const auto& x, const auto& y)
    { return x.size() == y.size() && std::memcmp (x.data(), y.data(), x.size() * sizeof (float)) == 0; };
    return same (a.left, b.left) && same (a.right, b.right) && same (a.z1, b.z1) && same (a.z2, b.z2);
}
} // namespace

// Every number of stages, spans of one, two, an odd number and many samples (the chained loop's short paths), and
// bells that start from rest or carry on: each lane type gives bit for bit, output and states, what each channel
// gives run alone through each bell's step.
TEST (BellCascade, RendersEveryBellOfEachChannelAloneBitForBit)
{
    PairRun from;
    from.left = tf::noise (200, 0.5f, 1);
    from.right = tf::noise (200, 0.5f, 2);
    for (size_t i = 0; i < from.z1.size(); ++i)
        from.z1[i] = 0.01f * (float)(i + 1), from.z2[i] = -0.02f * (float)(i + 3);

    for (size_t numStages = 1; numStages <= maxStages; ++numStages)
        for (const auto kept : { ~0u, 0u, 0b10100110u })
            for (const size_t span : { size_t { 1 }, size_t { 2 }, size_t { 7 }, size_t { 16 }, size_t { 200 } })
            {
                SCOPED_TRACE (testing::Message() << numStages << " stages, kept " << kept << ", spans of " << span);
                const auto expected = runBellByBell (numStages, kept, from);
                EXPECT_TRUE (sameBits (runCascade<afw::dsp::ScalarFloatPair> (numStages, kept, span, from), expected));
#if JUCE_USE_SSE_INTRINSICS
                EXPECT_TRUE (sameBits (runCascade<afw::dsp::FloatPair> (numStages, kept, span, from), expected));
#endif
            }
}

// The eight bells from rest render what a cascade of plain biquad peak filters (double precision) renders, far
// below anything audible: the cascade's bells are the bells they stand for.
TEST (BellCascade, RendersWhatAPlainBiquadCascadeRenders)
{
    PairRun from;
    from.left = tf::noise (8192, 0.25f, 3);
    from.right = tf::sine (440.0, rate, 8192, 0.5f);
    from.z1.fill (0.0f);
    from.z2.fill (0.0f);
#if JUCE_USE_SSE_INTRINSICS
    const auto run = runCascade<afw::dsp::FloatPair> (maxStages, ~0u, 16, from);
#else
    const auto run = runCascade<afw::dsp::ScalarFloatPair> (maxStages, ~0u, 16, from);
#endif

    for (const auto* channel : { &from.left, &from.right })
    {
        std::vector<float> expected = *channel;
        for (const auto& b : bells)
        {
            juce::dsp::IIR::Filter<double> biquad (juce::dsp::IIR::Coefficients<double>::makePeakFilter (
                rate, b.cutoff, b.q, std::pow (10.0, b.gainDb / 20.0)));
            for (auto& x : expected)
                x = (float)biquad.processSample ((double)x);
        }
        const auto& got = channel == &from.left ? run.left : run.right;
        EXPECT_LT (20.0 * std::log10 (tf::rmsDifference (got, expected) / tf::rms (expected)), -90.0);
    }
}
