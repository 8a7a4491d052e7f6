#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace afw::dsp
{
// Linear cross-fade between a stored dry copy and a processed (wet) block: every wet sample
// becomes mix * wet + (1 - mix) * dry. The mix comes either per sample from the owner (two-block
// form) or from the mixer's own ramped value (one-block form).
template<typename SampleType>
class SimpleDryWet
{
public:
    using Block = juce::dsp::AudioBlock<SampleType>;
    using ConstBlock = juce::dsp::AudioBlock<const SampleType>;

    // Takes effect at the next prepare.
    void setRampTime (float seconds) noexcept { rampSeconds = seconds; }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        const auto channels = static_cast<int> (spec.numChannels);
        const auto maxBlock = static_cast<int> (spec.maximumBlockSize);
        amountBuffer.setSize (channels, maxBlock);
        dryBuffer.setSize (channels, maxBlock);
        inverseBuffer.setSize (channels, maxBlock);
        mix.reset (rampSteps (spec.sampleRate, rampSeconds));
    }

    // The one-block form's amount: ramps to a new target over the ramp time (or jumps when
    // not prepared yet).
    void setTargetMix (SampleType target) noexcept { mix.setTargetValue (target); }
    void setCurrentAndTargetMix (SampleType value) noexcept { mix.setCurrentAndTargetValue (value); }
    SampleType getTargetMix() const noexcept { return mix.getTargetValue(); }
    bool isMixRamping() const noexcept { return mix.isSmoothing(); }

    // Stores the dry signal of the coming block and sets the block length that the mix uses.
    void pushDrySamples (const ConstBlock& dry) noexcept
    {
        sampleCount =
            static_cast<int> (std::min (dry.getNumSamples(), static_cast<size_t> (dryBuffer.getNumSamples())));
        const auto channels = std::min (dry.getNumChannels(), static_cast<size_t> (dryBuffer.getNumChannels()));
        Block (dryBuffer).getSubsetChannelBlock (0, channels).copyFrom (dry.getSubBlock (0, (size_t)sampleCount));
    }

    // Two-block form: a one-channel amount drives every channel; otherwise channel k of the
    // amount drives channel k (a missing one repeats the last).
    void mixWetSamples (const Block& wet, const ConstBlock& amount) noexcept
    {
        const auto n =
            std::min ({ static_cast<size_t> (std::max (0, sampleCount)), amount.getNumSamples(), wet.getNumSamples() });
        const auto channels = std::min (wet.getNumChannels(), static_cast<size_t> (dryBuffer.getNumChannels()));

        if (n == 0 || amount.getNumChannels() == 0)
            return;

        for (size_t channel = 0; channel < channels; ++channel)
        {
            const auto amountChannel = std::min (channel, amount.getNumChannels() - 1);
            const auto* m = amount.getChannelPointer (amountChannel);
            auto* inverse = inverseBuffer.getWritePointer (static_cast<int> (amountChannel));

            if (amountChannel == channel)
            {
                Vector::fill (inverse, SampleType (1), n);
                Vector::subtract (inverse, m, n);
            }

            auto* w = wet.getChannelPointer (channel);
            Vector::multiply (w, m, n);
            Vector::addWithMultiply (w, dryBuffer.getReadPointer (static_cast<int> (channel)), inverse, n);
        }
    }

    // One-block form: the amount is this mixer's own ramp, advanced by one block. Settled fully wet, the block is
    // left as it is.
    void mixWetSamples (const Block& wet) noexcept
    {
        if (!mix.isSmoothing() && mix.getTargetValue() == SampleType (1))
            return;

        const auto n = std::min ({ static_cast<size_t> (std::max (0, sampleCount)), wet.getNumSamples(),
                                   static_cast<size_t> (amountBuffer.getNumSamples()) });

        if (n == 0 || amountBuffer.getNumChannels() == 0)
            return;

        auto* ramp = amountBuffer.getWritePointer (0);

        if (mix.isSmoothing())
            for (size_t i = 0; i < n; ++i)
                ramp[i] = mix.getNextValue();
        else
            Vector::fill (ramp, mix.getTargetValue(), n);

        mixWetSamples (wet, ConstBlock (amountBuffer).getSubsetChannelBlock (0, 1).getSubBlock (0, n));
    }

    // floor (rate * seconds), kept from losing a step to the float nearest a decimal time
    // (0.02f is a hair below 0.02).
    static int rampSteps (double sampleRate, float seconds) noexcept
    {
        return static_cast<int> (std::floor (sampleRate * static_cast<double> (seconds) + 1.0e-3));
    }

private:
    using Vector = juce::FloatVectorOperationsBase<SampleType, size_t>;

    int sampleCount = -1;
    float rampSeconds = 0.02f;
    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> mix;
    juce::AudioBuffer<SampleType> amountBuffer;
    juce::AudioBuffer<SampleType> dryBuffer;
    juce::AudioBuffer<SampleType> inverseBuffer;
};
} // namespace afw::dsp
