#pragma once

#include "afw_dsp/BoundedDecibels.h"
#include "afw_dsp/simd/LaneMaths.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <complex>
#include <type_traits>
#include <vector>

namespace afw::dsp
{
enum class SVFType : int
{
    lowPass,
    bandPass,
    highPass,
    bell,
    lowShelf,
    highShelf
};

// Second-order state-variable filter in trapezoidal (zero-delay-feedback) form. Setters only
// store; update recomputes the coefficients, so an owner that changes several values pays
// for one update.
template<typename SampleType>
class SVF
{
public:
    // What the editor needs to draw the response; copied out of the filter. With a sample
    // rate the drawn response is the filter's own (bilinear, warped towards Nyquist); without
    // one it is the analog prototype.
    struct FilterInfo
    {
        FilterInfo() = default;

        FilterInfo (SampleType cutoff, SampleType q, SampleType a, SampleType mix0, SampleType mix1, SampleType mix2,
                    SVFType filterType, double rate = 0.0) noexcept
            : cutoffFrequency (cutoff)
            , resonance (q)
            , A (a)
            , m0 (mix0)
            , m1 (mix1)
            , m2 (mix2)
            , type (filterType)
            , sampleRate (rate)
        {
        }

        SampleType cutoffFrequency = SampleType (1000);
        SampleType resonance = defaultResonance;
        SampleType A = SampleType (1);
        SampleType m0 = SampleType (-1);
        SampleType m1 = SampleType (-1);
        SampleType m2 = SampleType (-1);
        SVFType type = SVFType::lowPass;
        double sampleRate = 0.0;
    };

    SVF() { update(); }

    void setType (SVFType newType) noexcept { type = newType; }
    void setCutoffFrequency (SampleType hz) noexcept { cutoffFrequency = hz; }
    void setResonance (SampleType q) noexcept { resonance = q; }
    void setGain (SampleType db) noexcept { gain = db; }

    SVFType getType() const noexcept { return type; }
    SampleType getCutoffFrequency() const noexcept { return cutoffFrequency; }
    SampleType getResonance() const noexcept { return resonance; }

    void update() noexcept
    {
        A = std::pow (SampleType (10), gain * SampleType (0.025));
        g = static_cast<SampleType> (
            std::tan (static_cast<double> (cutoffFrequency * juce::MathConstants<SampleType>::pi) / sampleRate));

        switch (type)
        {
            case SVFType::bell:
                k = SampleType (1) / (resonance * A);
                m1 = (A * A - SampleType (1)) * k;
                break;

            case SVFType::lowShelf:
            case SVFType::highShelf:
            {
                k = SampleType (1) / resonance;
                const auto c = makeShelfCoefficients (type == SVFType::highShelf, A, k, g);
                g = c.g;
                m0 = c.m0;
                m1 = c.m1;
                m2 = c.m2;
                break;
            }

            case SVFType::lowPass:
            case SVFType::bandPass:
            case SVFType::highPass:
            default:
                k = SampleType (1) / resonance;
                break;
        }

        h = SampleType (1) / (SampleType (1) + g * k + g * g);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        s1.assign (spec.numChannels, SampleType (0));
        s2.assign (spec.numChannels, SampleType (0));
        update();
    }

    void reset() noexcept { reset (SampleType (0)); }

    void reset (SampleType value) noexcept
    {
        std::fill (s1.begin(), s1.end(), value);
        std::fill (s2.begin(), s2.end(), value);
    }

    // Clears integrator states too small to matter, so a silent input settles at exact zero.
    void snapToZero() noexcept
    {
        constexpr auto threshold = static_cast<SampleType> (1.0e-8f);

        for (auto* states : { &s1, &s2 })
            for (auto& s : *states)
                if (!(s < -threshold || s > threshold))
                    s = SampleType (0);
    }

    // Sets no denormal guard of its own: an owner that runs it in a loop wraps its block in
    // juce::ScopedNoDenormals.
    SampleType processSample (int channel, SampleType input) noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, static_cast<int> (s1.size())));
        auto& z1 = s1[static_cast<size_t> (channel)];
        auto& z2 = s2[static_cast<size_t> (channel)];

        const auto hp = (input - (k + g) * z1 - z2) * h;
        const auto bp = z1 + g * hp;
        z1 = g * hp + bp;
        const auto lp = z2 + g * bp;
        z2 = g * bp + lp;

        switch (type)
        {
            case SVFType::bandPass:
                return bp;
            case SVFType::highPass:
                return hp;
            case SVFType::bell:
                return input + m1 * bp;
            case SVFType::lowShelf:
                return input + m1 * bp + m2 * lp;
            case SVFType::highShelf:
                return m0 * input + m1 * bp + m2 * lp;
            case SVFType::lowPass:
            default:
                return lp;
        }
    }

    template<typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        const auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        const auto numSamples = std::min (input.getNumSamples(), output.getNumSamples());
        const auto numChannels = std::min (input.getNumChannels(), output.getNumChannels());

        if (context.isBypassed)
        {
            if (context.usesSeparateInputAndOutputBlocks())
                output.copyFrom (input);

            return;
        }

        juce::ScopedNoDenormals noDenormals;
        jassert (numChannels <= s1.size());

        for (size_t channel = 0; channel < std::min (numChannels, s1.size()); ++channel)
        {
            const auto* in = input.getChannelPointer (channel);
            auto* out = output.getChannelPointer (channel);

            for (size_t i = 0; i < numSamples; ++i)
                out[i] = processSample (static_cast<int> (channel), in[i]);
        }

        snapToZero();
    }

    // The two integrator states of a channel.
    std::array<SampleType, 2> getState (int channel) const noexcept
    {
        return { s1[static_cast<size_t> (channel)], s2[static_cast<size_t> (channel)] };
    }

    //==============================================================================
    // For an owner that runs several bells side by side, sample by sample, with the states in its own hands: the
    // coefficients update gave a bell, one step of its recursion, and a channel's states to take and give back.
    struct BellCoefficients
    {
        SampleType gh, kPlusG, twoG, m1;
    };

    BellCoefficients getBellCoefficients() const noexcept { return { g * h, k + g, g + g, m1 }; }

    // V is SampleType, or a register of several channels' values.
    template<typename V>
    static V processBell (const BellCoefficients& c, V& z1, V& z2, V input) noexcept
    {
        return processBell (V (c.gh), V (c.kPlusG), V (c.twoG), V (c.m1), z1, z2, input);
    }

    // The same step with the coefficients in registers of the step's type, which may hold several bells side by side.
    // processSample's recursion rearranged for a bell, which needs no low-pass output: g hp takes one multiply by
    // g h, and the second state moves by 2 g bp in one step. Ten operations instead of twelve, the same filter; each
    // value rounds a little differently (relative errors of a float step, never a difference of near-equal values).
    template<typename V>
    static V processBell (V gh, V kPlusG, V twoG, V m1, V& z1, V& z2, V input) noexcept
    {
        const auto step = (input - kPlusG * z1 - z2) * gh;
        const auto bp = z1 + step;
        z1 = bp + step;
        z2 = z2 + twoG * bp;
        return input + m1 * bp;
    }

    // The same for the shelves, whose output mixes input, band and low-pass (m0 is 1 for the low shelf): one step
    // gives what processSample gives, value for value, for one channel or a register of channels.
    // T is SampleType, or a lane type that holds several shelves' values side by side.
    template<typename T>
    struct ShelfCoefficientsOf
    {
        T g, kPlusG, h, m0, m1, m2;
    };
    using ShelfCoefficients = ShelfCoefficientsOf<SampleType>;

    // A shelf's coefficients from its gain factor A = 10^(dB / 40), its damping k = 1 / resonance and the warped
    // cutoff tan (pi f / rate): what update works out, for an owner that keeps the warp while only the gain moves.
    static ShelfCoefficients makeShelfCoefficients (bool high, SampleType A, SampleType k, SampleType warp) noexcept
    {
        const auto g = high ? warp * std::sqrt (A) : warp / std::sqrt (A);
        const auto h = SampleType (1) / (SampleType (1) + g * k + g * g);
        if (high)
            return { g, k + g, h, A * A, (SampleType (1) - A) * k * A, SampleType (1) - A * A };
        return { g, k + g, h, SampleType (1), (A - SampleType (1)) * k, A * A - SampleType (1) };
    }

    ShelfCoefficients getShelfCoefficients() const noexcept
    {
        jassert (type == SVFType::lowShelf || type == SVFType::highShelf);
        return { g, k + g, h, m0, m1, m2 };
    }

    template<typename V, typename T>
    static V processShelf (const ShelfCoefficientsOf<T>& c, V& z1, V& z2, V input) noexcept
    {
        const auto hp = (input - V (c.kPlusG) * z1 - z2) * V (c.h);
        const auto bp = z1 + V (c.g) * hp;
        z1 = V (c.g) * hp + bp;
        const auto lp = z2 + V (c.g) * bp;
        z2 = V (c.g) * bp + lp;
        return V (c.m0) * input + V (c.m1) * bp + V (c.m2) * lp;
    }

    // Two shelves in series over a stereo pair, in place, on a four-lane float type: lanes 0 and 1 run the first shelf
    // on the left and right, lanes 2 and 3 the second one sample behind, so each step shapes a new sample by the first
    // shelf and the one before by the second. Every lane takes processShelf's step, so the samples are those of the
    // shelves run in turn. z1 and z2 hold the four shelves' states in the same lanes.
    template<typename Lanes>
    static void processShelvesInSeries (const ShelfCoefficients& first, const ShelfCoefficients& second,
                                        SampleType* left, SampleType* right, size_t length, Lanes& z1,
                                        Lanes& z2) noexcept
    {
        static_assert (std::is_same_v<SampleType, float>);
        if (length == 0)
            return;

        const auto both = [] (float a, float b) { return Lanes (a, a, b, b); };
        const ShelfCoefficientsOf<Lanes> c{ both (first.g, second.g),   both (first.kPlusG, second.kPlusG),
                                            both (first.h, second.h),   both (first.m0, second.m0),
                                            both (first.m1, second.m1), both (first.m2, second.m2) };

        // A step that moves only the lanes of the mask (the other shelf has no sample then).
        const auto partialStep = [&] (Lanes input, typename Lanes::Mask mask)
        {
            const auto before1 = z1, before2 = z2;
            const auto y = processShelf (c, z1, z2, input);
            z1 = select (mask, z1, before1);
            z2 = select (mask, z2, before2);
            return y;
        };
        const auto storeSecond = [] (Lanes y, float* l, float* r)
        {
            *l = y.template lane<2>();
            *r = y.template lane<3>();
        };

        auto y = partialStep (Lanes::loadPair (left, right), typename Lanes::Mask (true, true, false, false));
        for (size_t i = 1; i < length; ++i)
        {
            y = processShelf (c, z1, z2, Lanes::joinLowHalves (Lanes::loadPair (left + i, right + i), y));
            storeSecond (y, left + i - 1, right + i - 1);
        }
        y = partialStep (Lanes::joinLowHalves (Lanes (0.0f), y), typename Lanes::Mask (false, false, true, true));
        storeSecond (y, left + length - 1, right + length - 1);
    }

    // Four bells' coefficients at once, each field in one lanes value (lane i for bell i).
    template<typename Lanes>
    struct FourBellsOf
    {
        Lanes gh, kPlusG, twoG, m1;
    };

    // Four bells' coefficients at once from their cutoffs (Hz, below half the rate), resonances and gains (dB): the
    // arithmetic of update, with polynomial forms of 10^(dB / 40) and the warping tan in place of the library's
    // (each within a few float steps of the exact value).
    template<typename Lanes>
    static FourBellsOf<Lanes> makeBellCoefficients (Lanes cutoffHz, Lanes q, Lanes gainDb, float inverseRate) noexcept
    {
        static_assert (std::is_same_v<SampleType, float>);
        constexpr auto log2OfTenOver40 = 0.083048202f;
        const Lanes one (1.0f);
        const auto a = exp2 (gainDb * Lanes (log2OfTenOver40));
        const auto g = tanPi (cutoffHz * Lanes (inverseRate));
        const auto k = one / (q * a);
        const auto h = one / (one + g * k + g * g);
        return { g * h, k + g, g + g, (a * a - one) * k };
    }

    // The same, one record per bell.
    template<typename Lanes>
    static void makeBellCoefficients (Lanes cutoffHz, Lanes q, Lanes gainDb, float inverseRate,
                                      BellCoefficients* four) noexcept
    {
        static_assert (sizeof (BellCoefficients) == 4 * sizeof (float));
        auto c = makeBellCoefficients (cutoffHz, q, gainDb, inverseRate);
        Lanes::transpose (c.gh, c.kPlusG, c.twoG, c.m1);
        auto* out = reinterpret_cast<float*> (four);
        c.gh.store (out);
        c.kPlusG.store (out + 4);
        c.twoG.store (out + 8);
        c.m1.store (out + 12);
    }


    SampleType& state1 (int channel) noexcept
    {
        return s1[static_cast<size_t> (channel)];
    }
    SampleType& state2 (int channel) noexcept
    {
        return s2[static_cast<size_t> (channel)];
    }

    FilterInfo getFilterInfo() const noexcept
    {
        return { cutoffFrequency, resonance, A, m0, m1, m2, type, sampleRate };
    }

    void computeMagnitudeForLaplaceArray (SampleType* magnitudesDb, const std::complex<SampleType>* points,
                                          size_t count) const noexcept
    {
        computeMagnitudeForLaplaceArray (magnitudesDb, points, count, getFilterInfo());
    }

    // Response in dB at the given points of the Laplace plane (j * 2 pi * f for frequencies).
    // Every type and every input gives a finite value.
    static void computeMagnitudeForLaplaceArray (SampleType* magnitudesDb, const std::complex<SampleType>* points,
                                                 size_t count, const FilterInfo& info) noexcept
    {
        // The response as a ratio of two quadratics in p = s / w (w the cutoff in rad/s), each
        // written as { p^2, p, 1 } coefficients.
        const auto a = static_cast<double> (info.A);
        const auto rootA = std::sqrt (a);
        const auto q = static_cast<double> (info.resonance);
        const auto k = 1.0 / q;
        std::array<double, 3> num{ 0.0, 0.0, 1.0 };
        std::array<double, 3> den{ 1.0, k, 1.0 };

        switch (info.type)
        {
            case SVFType::bandPass:
                num = { 0.0, 1.0, 0.0 };
                break;
            case SVFType::highPass:
                num = { 1.0, 0.0, 0.0 };
                break;
            case SVFType::bell:
                num = { 1.0, a / q, 1.0 };
                den = { 1.0, 1.0 / (q * a), 1.0 };
                break;
            case SVFType::lowShelf:
                num = { 1.0, rootA * k, a };
                den = { 1.0, k / rootA, 1.0 / a };
                break;
            case SVFType::highShelf:
                num = { a * a, a * rootA * k, a };
                den = { 1.0, rootA * k, a };
                break;
            case SVFType::lowPass:
            default:
                break;
        }

        // p = x / y. The filter's own response substitutes the trapezoidal integrator,
        // p = (z - 1) / (g (z + 1)) with z = exp (s / rate); writing p as a fraction keeps
        // Nyquist finite.
        const auto cutoff = static_cast<double> (info.cutoffFrequency);
        const auto digital = info.sampleRate > 0.0;
        const auto warpedCutoff = digital ? std::tan (juce::MathConstants<double>::pi * cutoff / info.sampleRate)
                                          : juce::MathConstants<double>::twoPi * cutoff;

        for (size_t i = 0; i < count; ++i)
        {
            const auto s = std::complex<double> (points[i]);
            const auto z = digital ? std::exp (s / info.sampleRate) : std::complex<double>();
            const auto x = digital ? z - 1.0 : s;
            const auto y = digital ? warpedCutoff * (z + 1.0) : std::complex<double> (warpedCutoff);
            const auto xx = x * x, xy = x * y, yy = y * y;
            const auto response = (num[0] * xx + num[1] * xy + num[2] * yy) / (den[0] * xx + den[1] * xy + den[2] * yy);
            magnitudesDb[i] = static_cast<SampleType> (toBoundedDecibels (std::abs (response)));
        }
    }

private:
    static constexpr auto defaultResonance = static_cast<SampleType> (0.7071067811865475);

    SampleType g{};
    SampleType h{};
    SampleType k{};
    SampleType A = SampleType (1);
    SampleType gain = SampleType (0);
    std::vector<SampleType> s1;
    std::vector<SampleType> s2;
    double sampleRate = 44100.0;
    SVFType type = SVFType::lowPass;
    SampleType cutoffFrequency = SampleType (1000);
    SampleType resonance = defaultResonance;
    SampleType m0 = SampleType (-1);
    SampleType m1 = SampleType (-1);
    SampleType m2 = SampleType (-1);
};
} // namespace afw::dsp
