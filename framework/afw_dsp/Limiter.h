#pragma once

#include "afw_dsp/PeakBallistics.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>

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

        // Gain from the followed overshoot in dB; no logarithm below the ceiling and none at unity gain, and base-2
        // ones above it, which are cheaper than powers of ten.
        auto followerState = follower;
        for (size_t i = 0; i < n; ++i)
        {
            const auto overshoot = level[i] > SampleType (1) ? dbPerOctave * std::log2 (level[i]) : SampleType (0);
            const auto followed = followerState.processSample (overshoot);
            level[i] = followed <= SampleType (0) ? SampleType (1)
                       : followed >= -floorDb     ? SampleType (0) // 0 at the floor and below
                                                  : std::exp2 (-followed / dbPerOctave);
        }

        follower = followerState;
        follower.snapToZero();

        for (size_t channel = 0; channel < numChannels; ++channel)
            Vector::multiply (output.getChannelPointer (channel), input.getChannelPointer (channel), level, n);
    }

private:
    using Vector = juce::FloatVectorOperationsBase<SampleType, size_t>;

    static constexpr auto floorDb = SampleType (-200);
    static constexpr auto dbPerOctave = SampleType (6.0205999132796239); // 20 log10 (2)
    static constexpr auto releaseMs = SampleType (300);

    PeakBallistics<SampleType> follower;
    juce::AudioBuffer<SampleType> sideChain;
};
} // namespace afw::dsp
