#pragma once

#include "afw_dsp/PeakBallistics.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace afw::dsp
{
// A 0 dBFS ceiling without look-ahead: the loudest channel's overshoot in dB goes through a peak follower with an
// instant attack and a 300 ms release, and every channel takes the same gain. A peak is caught on the sample it
// arrives, then the gain comes back slowly.
template<typename SampleType>
class Limiter
{
public:
    Limiter()
    {
        follower.setAttackTime (SampleType (0));
        follower.setReleaseTime (releaseMs);
    }

    // Never while a block is processed.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        follower.prepare (spec.sampleRate);
        sideChain.setSize (static_cast<int> (spec.numChannels), static_cast<int> (spec.maximumBlockSize));
    }

    // Back to no gain reduction.
    void reset() noexcept { follower.reset(); }

    template<typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        juce::ScopedNoDenormals noDenormals;
        const auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        const auto n = std::min (
            { input.getNumSamples(), output.getNumSamples(), static_cast<size_t> (sideChain.getNumSamples()) });
        const auto numChannels = std::min (input.getNumChannels(), output.getNumChannels());

        if (n == 0 || numChannels == 0 || sideChain.getNumChannels() == 0)
            return;

        // The loudest channel at each sample.
        auto* level = sideChain.getWritePointer (0);
        Vector::abs (level, input.getChannelPointer (0), n);

        for (size_t channel = 1; channel < numChannels; ++channel)
            for (size_t i = 0; i < n; ++i)
                level[i] = std::max (level[i], std::abs (input.getChannelPointer (channel)[i]));

        // The followed overshoot in dB; no logarithm below the ceiling, and base-2 ones above it, which are cheaper
        // than powers of ten.
        auto followerState = follower;
        for (size_t i = 0; i < n; ++i)
        {
            const auto overshoot = level[i] > SampleType (1) ? dbPerOctave * std::log2 (level[i]) : SampleType (0);
            level[i] = followerState.processSample (overshoot);
        }
        follower = followerState;

        // The gain, which has no state: four samples at a time, unity gain and the floor included.
        for (size_t i = 0; i < n; ++i)
        {
            const auto followed = level[i];
            const auto gain = exp2NeverAbove (std::max (-followed / dbPerOctave, minimumExponent));
            level[i] = followed <= SampleType (0) ? SampleType (1)
                       : followed >= -floorDb     ? SampleType (0) // 0 at the floor and below
                                                  : gain;
        }

        follower.snapToZero();

        for (size_t channel = 0; channel < numChannels; ++channel)
            Vector::multiply (output.getChannelPointer (channel), input.getChannelPointer (channel), level, n);
    }

private:
    using Vector = juce::FloatVectorOperationsBase<SampleType, size_t>;

    // 2^t for t in [minimumExponent, 0], never above the exact value and at most 2.4e-7 (0.000002 dB) below it, so
    // that the ceiling holds as with an exact exponential: t split into a whole power of two and a remainder within
    // half an octave, whose power comes from a degree-7 series scaled down by one part in 2^23. Branch-free, so a
    // loop over it runs four samples at once.
    static SampleType exp2NeverAbove (SampleType t) noexcept
    {
        if constexpr (std::is_same_v<SampleType, float>)
        {
            constexpr float roundingShift = 12582912.0f; // 1.5 * 2^23: adding and taking it away rounds to a whole
            const auto whole = (t + roundingShift) - roundingShift;
            const auto f = t - whole;

            constexpr double ln2 = 0.693147180559945309, scale = 1.0 - 1.0 / 8388608.0;
            constexpr auto c1 = (float)(scale * ln2), c2 = (float)(scale * ln2 * ln2 / 2.0),
                           c3 = (float)(scale * ln2 * ln2 * ln2 / 6.0),
                           c4 = (float)(scale * ln2 * ln2 * ln2 * ln2 / 24.0),
                           c5 = (float)(scale * ln2 * ln2 * ln2 * ln2 * ln2 / 120.0),
                           c6 = (float)(scale * ln2 * ln2 * ln2 * ln2 * ln2 * ln2 / 720.0),
                           c7 = (float)(scale * ln2 * ln2 * ln2 * ln2 * ln2 * ln2 * ln2 / 5040.0);
            const auto power = (float)scale + f * (c1 + f * (c2 + f * (c3 + f * (c4 + f * (c5 + f * (c6 + f * c7))))));

            std::int32_t bits;
            std::memcpy (&bits, &power, sizeof (bits));
            bits += (std::int32_t)whole * (1 << 23);
            float result;
            std::memcpy (&result, &bits, sizeof (result));
            return result;
        }
        else
        {
            return std::exp2 (t);
        }
    }

    static constexpr auto floorDb = SampleType (-200);
    static constexpr auto dbPerOctave = SampleType (6.0205999132796239); // 20 log10 (2)
    static constexpr auto releaseMs = SampleType (300);
    // Below the floor's -200 dB: what lies under it is silenced anyway.
    static constexpr auto minimumExponent = SampleType (-40);

    PeakBallistics<SampleType> follower;
    juce::AudioBuffer<SampleType> sideChain;
};
} // namespace afw::dsp
