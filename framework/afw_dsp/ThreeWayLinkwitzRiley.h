#pragma once

#include "afw_dsp/simd/FloatPair.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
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
//
// Lanes is the float lane type a float splitter runs a channel pair on (the portable one may be chosen for tests).
template<typename SampleType, typename Lanes = FloatPair>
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
        // One slot more than samples: the step past a block's last sample reads the upper crossover's last.
        coefficients.assign ((size_t)spec.maximumBlockSize + 1, StepCoefficients{});
        states.assign ((size_t)numChannels, ChannelState{});
        // Four interleaved pairs (input, low, middle, high) of two samples per lanes.
        pairs.assign (4 * (((size_t)spec.maximumBlockSize + 1) / 2), Lanes (0.0f));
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

        // One pass per channel, (high + middle) + low.
        for (int k = 0; k < channels; ++k)
        {
            auto* out = output.getChannelPointer ((size_t)k);
            const auto* low = bands.getReadPointer (k);
            const auto* middle = bands.getReadPointer (numChannels + k);
            const auto* high = bands.getReadPointer (2 * numChannels + k);
            for (int i = 0; i < numSamples; ++i)
                out[i] = high[i] + middle[i] + low[i];
        }
    }

    // Sets the crossovers (Hz) for the samples position .. position + numSamples - 1 of the next split. Each one
    // arrives at its new frequency on the span's last sample, gliding there from where the previous span left it in
    // equal steps of the warped frequency (tan (pi f / rate), which the coefficients follow smoothly), so a sweep
    // costs one tangent per span. The first span after prepare starts at its frequencies.
    void moveCrossovers (int position, int numSamples, SampleType lowerHz, SampleType upperHz) noexcept
    {
        jassert (position >= 0 && position + numSamples < (int)coefficients.size());
        numSamples = juce::jmin (numSamples, (int)coefficients.size() - 1 - position);
        if (numSamples <= 0)
            return;

        const auto nextLower = retune (lower, lowerHz);
        const auto nextUpper = retune (upper, upperHz);
        fillCoefficients (coefficients.data() + position, numSamples, tuned ? lower : nextLower, nextLower,
                          tuned ? upper : nextUpper, nextUpper);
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
        // independent chains side by side keep the processor busy. A float pair also shares each instruction, with
        // both crossovers in one register (see splitPair).
        int k = 0;
        if constexpr (std::is_same_v<SampleType, float>)
            for (; k + 1 < channels; k += 2)
                splitPair (input, k, numSamples);
        for (; k + 1 < channels; k += 2)
            splitChannels<2> (input, k, numSamples);
        for (; k < channels; ++k)
            splitChannels<1> (input, k, numSamples);
    }

private:
    // One crossover's section coefficients for one sample: a1 = h, a2 = g h, a3 = g a2.
    struct SectionCoefficients
    {
        SampleType a1, a2, a3;
    };

    // The coefficients of one step of splitPair, each in the four lanes it runs on: lanes 0 and 1 the lower
    // crossover's of sample j, lanes 2 and 3 the upper one's of sample j - 1. Slot j + 1 thus holds sample j's upper
    // crossover, which splitChannels reads there too.
    struct alignas (16) StepCoefficients
    {
        SampleType a1[4], a2[4], a3[4];

        void setLower (const SectionCoefficients& c) noexcept
        {
            a1[0] = a1[1] = c.a1;
            a2[0] = a2[1] = c.a2;
            a3[0] = a3[1] = c.a3;
        }

        void setUpper (const SectionCoefficients& c) noexcept
        {
            a1[2] = a1[3] = c.a1;
            a2[2] = a2[3] = c.a2;
            a3[2] = a3[3] = c.a3;
        }
    };

    template<size_t count>
    void splitChannels (const juce::dsp::AudioBlock<const SampleType>& input, int first, int numSamples) noexcept
    {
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
            const auto& lowerK = coefficients[(size_t)j];
            const auto& upperK = coefficients[(size_t)j + 1];
            for (size_t c = 0; c < count; ++c)
            {
                const auto x = std::isfinite (in[c][j]) ? in[c][j] : (SampleType)0;
                SampleType belowLower, aboveLower;
                crossover (state[c]->lower, lowerK.a1[0], lowerK.a2[0], lowerK.a3[0], x, belowLower, aboveLower);
                crossover (state[c]->upper, upperK.a1[2], upperK.a2[2], upperK.a3[2], aboveLower, middle[c][j],
                           high[c][j]);

                // The low band takes the upper crossover's phase too, so the bands sum flat.
                low[c][j] = allPass (state[c]->allPass, upperK.a1[2], upperK.a2[2], upperK.a3[2], belowLower);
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
    static constexpr auto twoR2 = (SampleType)2.8284271247461903;

    static SampleType hFor (SampleType g) noexcept { return (SampleType)1 / ((SampleType)1 + r2 * g + g * g); }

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

    static SectionCoefficients sectionFor (SampleType g, SampleType h) noexcept
    {
        const auto a2 = g * h;
        return { h, a2, g * a2 };
    }

    // Each crossover glides in equal steps of g, arriving at its new tuning on the span's last sample. One that
    // stays has a step of 0, and hFor gives its h again. Writes the lower crossover's lanes of slots 0 .. numSamples -
    // 1 and the upper one's of slots 0 .. numSamples: slot 0 takes the tuning the span starts from, which is what the
    // span before ended on.
    static void fillCoefficients (StepCoefficients* k, int numSamples, const Tuning& lowerFrom, const Tuning& lowerTo,
                                  const Tuning& upperFrom, const Tuning& upperTo) noexcept
    {
        const auto lowerLast = sectionFor (lowerTo.g, lowerTo.h), upperLast = sectionFor (upperTo.g, upperTo.h);
        k[numSamples].setUpper (upperLast);
        if (lowerFrom.g == lowerTo.g && upperFrom.g == upperTo.g)
        {
            StepCoefficients steady;
            steady.setLower (lowerLast);
            steady.setUpper (upperLast);
            std::fill (k, k + numSamples, steady);
            return;
        }

        // Sample t glides to from + step (t + 1); sample -1 is the tuning the span starts from.
        const auto lowerStart = lowerFrom.g, upperStart = upperFrom.g;
        const auto lowerStep = (lowerTo.g - lowerStart) / (SampleType)numSamples;
        const auto upperStep = (upperTo.g - upperStart) / (SampleType)numSamples;
        int i = 0;
        // Four slots at a time, the same operations lane by lane as hFor and sectionFor: slot i + m takes lane m of
        // the lower crossover's samples i .. i + 3 and of the upper one's samples i - 1 .. i + 2.
        if constexpr (std::is_same_v<SampleType, float>)
        {
            const Lanes r2s (r2), ones (1.0f), steps (0.0f, 1.0f, 2.0f, 3.0f);
            const auto coefficientsFor = [&] (Lanes g, Lanes (&a)[3])
            {
                a[0] = ones / (ones + r2s * g + g * g);
                a[1] = g * a[0];
                a[2] = g * a[1];
            };
            const auto storeSlot = [&] (StepCoefficients& slot, const auto spread)
            {
                spread (0).store (slot.a1);
                spread (1).store (slot.a2);
                spread (2).store (slot.a3);
            };

            for (; i + 4 <= numSamples; i += 4)
            {
                // i ... i + 3, exact as floats
                const auto positions = Lanes ((float)i) + steps;
                Lanes lowerA[3], upperA[3];
                coefficientsFor (Lanes (lowerStart) + Lanes (lowerStep) * (positions + ones), lowerA);
                coefficientsFor (Lanes (upperStart) + Lanes (upperStep) * positions, upperA);
                storeSlot (k[i], [&] (int c) { return Lanes::template spreadLanes<0> (lowerA[c], upperA[c]); });
                storeSlot (k[i + 1], [&] (int c) { return Lanes::template spreadLanes<1> (lowerA[c], upperA[c]); });
                storeSlot (k[i + 2], [&] (int c) { return Lanes::template spreadLanes<2> (lowerA[c], upperA[c]); });
                storeSlot (k[i + 3], [&] (int c) { return Lanes::template spreadLanes<3> (lowerA[c], upperA[c]); });
            }
        }
        for (; i < numSamples; ++i)
        {
            const auto lowerG = lowerStart + lowerStep * (SampleType)(i + 1);
            const auto upperG = upperStart + upperStep * (SampleType)i;
            k[i].setLower (sectionFor (lowerG, hFor (lowerG)));
            k[i].setUpper (sectionFor (upperG, hFor (upperG)));
        }
        k[numSamples - 1].setLower (lowerLast);
    }

    // One second-order section in the form with a1 = h, a2 = g h, a3 = g^2 h: it gives the low-pass and
    // band-pass outputs of juce's TPT form, with a shorter chain of operations from one sample's state to the next
    // (the recursion, not the operation count, limits the pace). V is SampleType, or a register of several channels'
    // values.
    template<typename V>
    static void section (V* s, V a1, V a2, V a3, V x, V& band, V& low) noexcept
    {
        const auto v3 = x - s[1];
        const auto t = a2 * s[0] + a3 * v3;
        band = a1 * s[0] + a2 * v3;
        low = s[1] + t;
        s[0] = band + (band - s[0]);
        s[1] = low + t;
    }

    // A fourth-order low-pass and its complementary high-pass: the high output is the all-pass of the first
    // section (x - 2 sqrt 2 band) less the low output.
    template<typename V>
    static void crossover (V* s, V a1, V a2, V a3, V x, V& low, V& high) noexcept
    {
        V band, low1, band2;
        section (s, a1, a2, a3, x, band, low1);
        section (s + 2, a1, a2, a3, low1, band2, low);
        high = x - V (twoR2) * band - low;
    }

    // The second-order all-pass of one section.
    template<typename V>
    static V allPass (V* s, V a1, V a2, V a3, V x) noexcept
    {
        V band, low;
        section (s, a1, a2, a3, x, band, low);
        return x - V (twoR2) * band;
    }

    // A pair of channels with both crossovers in one register: lanes 0 and 1 run the lower crossover of the left and
    // right channel on sample j while lanes 2 and 3 run the upper crossover on what the lower one let through at
    // sample j - 1. Each lane does exactly what splitChannels does for its channel and crossover, one sample apart,
    // so the bands are bit for bit the same, at about half the instructions. The low band's all-pass follows the
    // upper crossover in lanes 2 and 3 of a third register. The first step of a block only runs the lower lanes and
    // the last one (past the block's end) only the upper lanes.
    void splitPair (const juce::dsp::AudioBlock<const SampleType>& input, int first, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        auto& left = states[(size_t)first];
        auto& right = states[(size_t)first + 1];

        // The pair's samples go in and its bands come out interleaved, left and right side by side, so that a step
        // reads and writes each with one instruction; the passes before and after work four samples at a time.
        const auto stride = ((size_t)numSamples + 1) / 2;
        auto* inputPairs = reinterpret_cast<float*> (pairs.data());
        float* bandPairs[] = { inputPairs + 4 * stride, inputPairs + 8 * stride, inputPairs + 12 * stride };
        interleaveFinite (input.getChannelPointer ((size_t)first), input.getChannelPointer ((size_t)first + 1),
                          inputPairs, numSamples);

        Lanes crossoverState[4], allPassState[2];
        for (int i = 0; i < 4; ++i)
            crossoverState[i] = Lanes (left.lower[i], right.lower[i], left.upper[i], right.upper[i]);
        for (int i = 0; i < 2; ++i)
            allPassState[i] = Lanes (0.0f, 0.0f, left.allPass[i], right.allPass[i]);

        const Lanes zero (0.0f);
        const typename Lanes::Mask lowerLanes (true, true, false, false), upperLanes (false, false, true, true);

        // Lanes 0 and 1: the lower crossover's outputs of the step before, the upper one's inputs of this step.
        auto below = zero, above = zero;
        const auto* k = coefficients.data();

        // One step: the lower lanes take sample j, the upper lanes sample j - 1, whose three bands (in lanes 2 and 3)
        // are stored; slot j holds both their coefficients.
        const auto step = [&] (Lanes* crossovers, Lanes* allPasses, int j, const StepCoefficients& current, Lanes x)
        {
            const auto a1 = Lanes::load (current.a1), a2 = Lanes::load (current.a2), a3 = Lanes::load (current.a3);
            Lanes lowOut, highOut;
            crossover<Lanes> (crossovers, a1, a2, a3, Lanes::joinLowHalves (x, above), lowOut, highOut);
            // Lanes 0 and 1 of the all-pass run idle on a copy of its input: cheaper than zeroing them.
            const auto low = allPass<Lanes> (allPasses, a1, a2, a3, Lanes::joinLowHalves (below, below));
            if (j > 0)
            {
                low.storeHighHalf (bandPairs[0] + 2 * (j - 1));
                lowOut.storeHighHalf (bandPairs[1] + 2 * (j - 1));
                highOut.storeHighHalf (bandPairs[2] + 2 * (j - 1));
            }
            below = lowOut;
            above = highOut;
        };

        const auto sample = [&] (int j) { return Lanes::loadLowHalf (inputPairs + 2 * j); };

        // Keeps the given lanes of every state as they were in saved.
        const auto keep = [&] (const Lanes* savedCrossover, const Lanes* savedAllPass, typename Lanes::Mask lanes)
        {
            for (int i = 0; i < 4; ++i)
                crossoverState[i] = select (lanes, savedCrossover[i], crossoverState[i]);
            for (int i = 0; i < 2; ++i)
                allPassState[i] = select (lanes, savedAllPass[i], allPassState[i]);
        };

        // Snaps the given lanes of every state to zero when they are tiny, as splitChannels does every 64 samples.
        const auto snap = [&] (typename Lanes::Mask lanes)
        {
            const auto snapLanes = [lanes] (Lanes& s)
            {
                auto snapped = s;
                snapped.snapToZero();
                s = select (lanes, snapped, s);
            };
            for (int i = 0; i < 4; ++i)
                snapLanes (crossoverState[i]);
            for (int i = 0; i < 2; ++i)
                snapLanes (allPassState[i]);
        };

        {
            const Lanes savedCrossover[] = { crossoverState[0], crossoverState[1], crossoverState[2],
                                             crossoverState[3] };
            const Lanes savedAllPass[] = { allPassState[0], allPassState[1] };
            step (crossoverState, allPassState, 0, k[0], sample (0));
            keep (savedCrossover, savedAllPass, upperLanes);
        }

        // The lower lanes are snapped after samples 63, 127 ..., the upper ones a step later.
        for (int j = 1; j < numSamples;)
        {
            const auto last = juce::jmin (numSamples - 1, j | 63);
            {
                // A copy the compiler keeps in registers throughout the run.
                Lanes crossovers[] = { crossoverState[0], crossoverState[1], crossoverState[2], crossoverState[3] };
                Lanes allPasses[] = { allPassState[0], allPassState[1] };
                for (; j <= last; ++j)
                    step (crossovers, allPasses, j, k[j], sample (j));
                std::copy (crossovers, crossovers + 4, crossoverState);
                std::copy (allPasses, allPasses + 2, allPassState);
            }

            if ((last & 63) == 63)
                snap (lowerLanes);

            if (j < numSamples && (j & 63) == 0)
            {
                step (crossoverState, allPassState, j, k[j], sample (j));
                snap (upperLanes);
                ++j;
            }
        }

        {
            const Lanes savedCrossover[] = { crossoverState[0], crossoverState[1], crossoverState[2],
                                             crossoverState[3] };
            const Lanes savedAllPass[] = { allPassState[0], allPassState[1] };
            step (crossoverState, allPassState, numSamples, k[numSamples], zero);
            keep (savedCrossover, savedAllPass, lowerLanes);
        }

        for (auto& s : crossoverState)
            s.snapToZero();
        for (auto& s : allPassState)
            s.snapToZero();

        float values[4];
        for (int i = 0; i < 4; ++i)
        {
            crossoverState[i].store (values);
            left.lower[i] = values[0];
            right.lower[i] = values[1];
            left.upper[i] = values[2];
            right.upper[i] = values[3];
        }
        for (int i = 0; i < 2; ++i)
        {
            allPassState[i].store (values);
            left.allPass[i] = values[2];
            right.allPass[i] = values[3];
        }

        for (int band = 0; band < 3; ++band)
            deinterleavePairs<Lanes> (bandPairs[band], bands.getWritePointer (band * numChannels + first),
                                      bands.getWritePointer (band * numChannels + first + 1), (size_t)numSamples);
    }

    // As interleavePairs, non-finite samples as silence.
    static void interleaveFinite (const float* left, const float* right, float* pairs, int numSamples) noexcept
    {
        int j = 0;
        for (; j + 4 <= numSamples; j += 4)
        {
            const auto l = finiteOrZero (Lanes::load (left + j)), r = finiteOrZero (Lanes::load (right + j));
            Lanes::interleaveLow (l, r).store (pairs + 2 * j);
            Lanes::interleaveHigh (l, r).store (pairs + 2 * j + 4);
        }
        for (; j < numSamples; ++j)
        {
            pairs[2 * j] = std::isfinite (left[j]) ? left[j] : 0.0f;
            pairs[2 * j + 1] = std::isfinite (right[j]) ? right[j] : 0.0f;
        }
    }

    int numChannels = 0;
    double sampleRate = 44100.0;
    juce::AudioBuffer<SampleType> bands;
    std::vector<StepCoefficients> coefficients;
    std::vector<Lanes> pairs;
    std::vector<ChannelState> states;
    SampleType maximumCutoff = (SampleType)22000;
    Tuning lower{ (SampleType)2000, {}, {} }, upper{ (SampleType)2000, {}, {} };
    bool tuned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeWayLinkwitzRiley)
};
} // namespace afw::dsp
