#pragma once

#include "afw_dsp/FloatPair.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace afw::dsp
{
// Three-band crossover made of fourth-order Linkwitz-Riley filters (the
// topology of juce::dsp::LinkwitzRileyFilter). The crossovers are moved span by
// span with moveCrossovers, then split runs a whole block; the owner works on
// a band in place and writes the sum of the three bands back with fillOutput.
// ModulatedThreeBandLinkwitzRiley drives it from per-sample crossover values.
//
// The sum of the bands is the input through two all-passes, with its polarity
// kept: mixed with the dry signal it never cancels.
template<typename SampleType>
class ThreeWayLinkwitzRiley
{
public:
    enum class Band
    {
        low,
        middle,
        high
    };

    ThreeWayLinkwitzRiley() = default;

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels = (int)spec.numChannels;
        bands.setSize (3 * numChannels, (int)spec.maximumBlockSize);
        bands.clear();
        lanes.setSize (numLanes, (int)spec.maximumBlockSize);
        lanes.clear();
        states.assign ((size_t)numChannels, ChannelState{});
        sampleRate = spec.sampleRate;

        // A cutoff at or above Nyquist would make the filters unstable; at rates
        // from 44.1 kHz up the highest crossover stays below this limit anyway.
        maximumCutoff = (SampleType)(spec.sampleRate * 0.499);
        lower = tuningFor (lower.hz);
        upper = tuningFor (upper.hz);
        tuned = false;
    }

    int getNumChannels() const noexcept { return numChannels; }
    int getMaximumBlockSize() const noexcept { return bands.getNumSamples(); }

    // The channels of one band over the first numSamples samples of the buffer.
    juce::dsp::AudioBlock<SampleType> getBand (Band band, size_t numSamples) noexcept
    {
        jassert (numSamples <= (size_t)bands.getNumSamples());
        return juce::dsp::AudioBlock<SampleType> (bands)
            .getSubsetChannelBlock ((size_t)((int)band * numChannels), (size_t)numChannels)
            .getSubBlock (0, juce::jmin (numSamples, (size_t)bands.getNumSamples()));
    }

    // Writes the sum of the three bands into the output's channels.
    void fillOutput (const juce::dsp::AudioBlock<SampleType>& output) const noexcept
    {
        const auto numSamples = juce::jmin ((int)output.getNumSamples(), bands.getNumSamples());
        const auto channels = juce::jmin ((int)output.getNumChannels(), numChannels);
        jassert (numSamples == (int)output.getNumSamples());

        for (int k = 0; k < channels; ++k)
        {
            auto* out = output.getChannelPointer ((size_t)k);
            juce::FloatVectorOperations::copy (out, bands.getReadPointer (2 * numChannels + k), numSamples);
            juce::FloatVectorOperations::add (out, bands.getReadPointer (numChannels + k), numSamples);
            juce::FloatVectorOperations::add (out, bands.getReadPointer (k), numSamples);
        }
    }

    // Sets the crossovers (Hz) for the samples position .. position + numSamples - 1 of the next split. Each one
    // arrives at its new frequency on the span's last sample, gliding there from where the previous span left it in
    // equal steps of the warped frequency (tan (pi f / rate), which the coefficients follow smoothly), so a sweep
    // costs one tangent per span. The first span after prepare starts at its frequencies.
    void moveCrossovers (int position, int numSamples, SampleType lowerHz, SampleType upperHz) noexcept
    {
        jassert (position >= 0 && position + numSamples <= lanes.getNumSamples());
        numSamples = juce::jmin (numSamples, lanes.getNumSamples() - position);
        if (numSamples <= 0)
            return;

        const auto nextLower = retune (lower, lowerHz);
        const auto nextUpper = retune (upper, upperHz);
        fillLanes (lowerG, lowerH, position, numSamples, tuned ? lower : nextLower, nextLower);
        fillLanes (upperG, upperH, position, numSamples, tuned ? upper : nextUpper, nextUpper);
        lower = nextLower;
        upper = nextUpper;
        tuned = true;
    }

    // Splits the first samples of every channel of the input into the band buffer, with the crossovers the last
    // moves set for these positions. A non-finite sample counts as silence: it would poison the filters for good.
    void split (const juce::dsp::AudioBlock<const SampleType>& input) noexcept
    {
        const auto numSamples = juce::jmin ((int)input.getNumSamples(), bands.getNumSamples());
        const auto channels = juce::jmin ((int)input.getNumChannels(), numChannels);
        jassert (numSamples == (int)input.getNumSamples());

        // Channels go in pairs through one loop: within a channel every filter waits on the one before, and two
        // independent chains side by side keep the processor busy. Where SSE is at hand a pair also shares each
        // instruction.
        int k = 0;
#if JUCE_USE_SSE_INTRINSICS
        if constexpr (std::is_same_v<SampleType, float>)
            for (; k + 1 < channels; k += 2)
                splitPair (input, k, numSamples);
#endif
        for (; k + 1 < channels; k += 2)
            splitChannels<2> (input, k, numSamples);
        for (; k < channels; ++k)
            splitChannels<1> (input, k, numSamples);
    }

private:
    enum Lane
    {
        lowerG,
        lowerH,
        upperG,
        upperH,
        numLanes
    };

    template<size_t count>
    void splitChannels (const juce::dsp::AudioBlock<const SampleType>& input, int first, int numSamples) noexcept
    {
        const auto* gl = lanes.getReadPointer (lowerG);
        const auto* hl = lanes.getReadPointer (lowerH);
        const auto* gu = lanes.getReadPointer (upperG);
        const auto* hu = lanes.getReadPointer (upperH);

        ChannelState* state[count];
        const SampleType* in[count];
        SampleType *low[count], *middle[count], *high[count];
        for (size_t c = 0; c < count; ++c)
        {
            const auto channel = first + (int)c;
            state[c] = &states[(size_t)channel];
            in[c] = input.getChannelPointer ((size_t)channel);
            low[c] = bands.getWritePointer (channel);
            middle[c] = bands.getWritePointer (numChannels + channel);
            high[c] = bands.getWritePointer (2 * numChannels + channel);
        }

        for (int j = 0; j < numSamples; ++j)
        {
            for (size_t c = 0; c < count; ++c)
            {
                const auto x = std::isfinite (in[c][j]) ? in[c][j] : (SampleType)0;
                SampleType belowLower, aboveLower;
                crossover (state[c]->lower, gl[j], hl[j], x, belowLower, aboveLower);
                crossover (state[c]->upper, gu[j], hu[j], aboveLower, middle[c][j], high[c][j]);

                // The low band takes the upper crossover's phase too, so the bands sum flat.
                low[c][j] = allPass (state[c]->allPass, gu[j], hu[j], belowLower);
            }

            // Often enough that no decaying state reaches the subnormal range in between.
            if (j % 64 == 63)
                for (auto* s : state)
                    s->snapToZero();
        }

        for (auto* s : state)
            s->snapToZero();
    }

    // One crossover's frequency and its coefficients, as juce::dsp::LinkwitzRileyFilter works them out.
    struct Tuning
    {
        SampleType hz, g, h;
    };

    struct ChannelState
    {
        SampleType lower[4]{}, upper[4]{}, allPass[2]{};

        void snapToZero() noexcept
        {
            for (auto* s : { lower, upper })
                for (int i = 0; i < 4; ++i)
                    juce::dsp::util::snapToZero (s[i]);
            for (auto& s : allPass)
                juce::dsp::util::snapToZero (s);
        }
    };

    static constexpr auto r2 = (SampleType)1.4142135623730951;

    static SampleType hFor (SampleType g) noexcept
    {
        return (SampleType)(1.0 / (1.0 + r2 * g + g * g));
    }

    Tuning tuningFor (SampleType hz) const noexcept
    {
        hz = juce::jmin (hz, maximumCutoff);
        const auto g = (SampleType)std::tan (juce::MathConstants<double>::pi * hz / sampleRate);
        return { hz, g, hFor (g) };
    }

    // The tangent is only worked out again when the frequency moves.
    Tuning retune (const Tuning& current, SampleType hz) const noexcept
    {
        return tuned && juce::jmin (hz, maximumCutoff) == current.hz ? current : tuningFor (hz);
    }

    void fillLanes (int gLane, int hLane, int position, int numSamples, const Tuning& from, const Tuning& to) noexcept
    {
        auto* g = lanes.getWritePointer (gLane, position);
        auto* h = lanes.getWritePointer (hLane, position);

        if (from.g == to.g)
        {
            juce::FloatVectorOperations::fill (g, to.g, numSamples);
            juce::FloatVectorOperations::fill (h, to.h, numSamples);
            return;
        }

        const auto step = (to.g - from.g) / (SampleType)numSamples;
        for (int i = 0; i < numSamples - 1; ++i)
        {
            g[i] = from.g + step * (SampleType)(i + 1);
            h[i] = hFor (g[i]);
        }
        g[numSamples - 1] = to.g;
        h[numSamples - 1] = to.h;
    }

    // A fourth-order low-pass and its complementary high-pass: the high output is the all-pass of the first
    // section less the low output. V is SampleType, or a register of several channels' values.
    template<typename V>
    static void crossover (V* s, V g, V h, V x, V& low, V& high) noexcept
    {
        const auto yH = (x - (V (r2) + g) * s[0] - s[1]) * h;
        const auto yB = g * yH + s[0];
        s[0] = g * yH + yB;
        const auto yL = g * yB + s[1];
        s[1] = g * yB + yL;

        const auto yH2 = (yL - (V (r2) + g) * s[2] - s[3]) * h;
        const auto yB2 = g * yH2 + s[2];
        s[2] = g * yH2 + yB2;
        const auto yL2 = g * yB2 + s[3];
        s[3] = g * yB2 + yL2;

        low = yL2;
        high = yL - V (r2) * yB + yH - yL2;
    }

    // The second-order all-pass of one section.
    template<typename V>
    static V allPass (V* s, V g, V h, V x) noexcept
    {
        const auto yH = (x - (V (r2) + g) * s[0] - s[1]) * h;
        const auto yB = g * yH + s[0];
        s[0] = g * yH + yB;
        const auto yL = g * yB + s[1];
        s[1] = g * yB + yL;
        return yL - V (r2) * yB + yH;
    }

#if JUCE_USE_SSE_INTRINSICS
    void splitPair (const juce::dsp::AudioBlock<const SampleType>& input, int first, int numSamples) noexcept
    {
        const auto* gl = lanes.getReadPointer (lowerG);
        const auto* hl = lanes.getReadPointer (lowerH);
        const auto* gu = lanes.getReadPointer (upperG);
        const auto* hu = lanes.getReadPointer (upperH);

        auto& left = states[(size_t)first];
        auto& right = states[(size_t)first + 1];
        const auto* inL = input.getChannelPointer ((size_t)first);
        const auto* inR = input.getChannelPointer ((size_t)first + 1);
        auto* lowL = bands.getWritePointer (first);
        auto* lowR = bands.getWritePointer (first + 1);
        auto* middleL = bands.getWritePointer (numChannels + first);
        auto* middleR = bands.getWritePointer (numChannels + first + 1);
        auto* highL = bands.getWritePointer (2 * numChannels + first);
        auto* highR = bands.getWritePointer (2 * numChannels + first + 1);

        FloatPair lowerState[] = { { left.lower[0], right.lower[0] },
                                   { left.lower[1], right.lower[1] },
                                   { left.lower[2], right.lower[2] },
                                   { left.lower[3], right.lower[3] } };
        FloatPair upperState[] = { { left.upper[0], right.upper[0] },
                                   { left.upper[1], right.upper[1] },
                                   { left.upper[2], right.upper[2] },
                                   { left.upper[3], right.upper[3] } };
        FloatPair allPassState[] = { { left.allPass[0], right.allPass[0] }, { left.allPass[1], right.allPass[1] } };

        const auto snapAll = [&]
        {
            for (auto* s : { lowerState, upperState })
                for (int i = 0; i < 4; ++i)
                    s[i].snapToZero();
            for (auto& s : allPassState)
                s.snapToZero();
        };

        for (int j = 0; j < numSamples; ++j)
        {
            const FloatPair x (std::isfinite (inL[j]) ? inL[j] : 0.0f, std::isfinite (inR[j]) ? inR[j] : 0.0f);
            FloatPair belowLower (0.0f), aboveLower (0.0f), middle (0.0f), high (0.0f);
            crossover<FloatPair> (lowerState, gl[j], hl[j], x, belowLower, aboveLower);
            crossover<FloatPair> (upperState, gu[j], hu[j], aboveLower, middle, high);
            const auto low = allPass<FloatPair> (allPassState, gu[j], hu[j], belowLower);

            lowL[j] = low.left();
            lowR[j] = low.right();
            middleL[j] = middle.left();
            middleR[j] = middle.right();
            highL[j] = high.left();
            highR[j] = high.right();

            if (j % 64 == 63)
                snapAll();
        }

        snapAll();

        for (int i = 0; i < 4; ++i)
        {
            left.lower[i] = lowerState[i].left();
            right.lower[i] = lowerState[i].right();
            left.upper[i] = upperState[i].left();
            right.upper[i] = upperState[i].right();
        }
        for (int i = 0; i < 2; ++i)
        {
            left.allPass[i] = allPassState[i].left();
            right.allPass[i] = allPassState[i].right();
        }
    }
#endif

    int numChannels = 0;
    double sampleRate = 44100.0;
    juce::AudioBuffer<SampleType> bands;
    juce::AudioBuffer<SampleType> lanes;
    std::vector<ChannelState> states;
    SampleType maximumCutoff = (SampleType)22000;
    Tuning lower{ (SampleType)2000, {}, {} }, upper{ (SampleType)2000, {}, {} };
    bool tuned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeWayLinkwitzRiley)
};
} // namespace afw::dsp
