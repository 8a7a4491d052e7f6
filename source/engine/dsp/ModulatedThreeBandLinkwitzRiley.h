#pragma once

#include "afw_dsp/ThreeWayLinkwitzRiley.h"

#include <cmath>

// Splits a block into the three bands of a ThreeWayLinkwitzRiley with
// crossovers that may move every sample.
template<typename SampleType>
struct ModulatedThreeBandLinkwitzRiley
{
    // Normalised 0..1 crossover value to Hz: 20 Hz to 22 kHz, exponential.
    static SampleType toFrequency (SampleType normalised) noexcept
    {
        // Written so that NaN lands on 0 as well.
        const auto x = normalised > (SampleType)0 ? juce::jmin (normalised, (SampleType)1) : (SampleType)0;
        // 1100^x as e^(x ln 1100): exp costs half a pow.
        return (SampleType)20 * std::exp (x * (SampleType)7.0030654587864616);
    }

    // Fills the splitter's band buffer for the input's samples. The crossover
    // blocks hold one normalised value per sample; their channel 0 is read.
    template<typename Lanes>
    static void process (afw::dsp::ThreeWayLinkwitzRiley<SampleType, Lanes>& splitter,
                         const juce::dsp::AudioBlock<const SampleType>& input,
                         const juce::dsp::AudioBlock<const SampleType>& lowerCrossover,
                         const juce::dsp::AudioBlock<const SampleType>& upperCrossover) noexcept
    {
        const auto numSamples = juce::jmin ((int)input.getNumSamples(), splitter.getMaximumBlockSize());
        const auto channels = juce::jmin ((int)input.getNumChannels(), splitter.getNumChannels());
        jassert (numSamples == (int)input.getNumSamples());
        jassert (lowerCrossover.getNumSamples() >= (size_t)numSamples);
        jassert (upperCrossover.getNumSamples() >= (size_t)numSamples);

        if (numSamples <= 0 || channels <= 0)
            return;

        const auto* lower = lowerCrossover.getChannelPointer (0);
        const auto* upper = upperCrossover.getChannelPointer (0);

        // The mapping is only worked out again when a crossover value moves.
        SampleType lastLower = lower[0], lastUpper = upper[0];
        SampleType lowerHz = toFrequency (lastLower), upperHz = toFrequency (lastUpper);

        for (int start = 0; start < numSamples; start += controlInterval)
        {
            const auto length = juce::jmin (controlInterval, numSamples - start);
            const auto last = start + length - 1;
            if (lower[last] != lastLower)
                lowerHz = toFrequency (lastLower = lower[last]);
            if (upper[last] != lastUpper)
                upperHz = toFrequency (lastUpper = upper[last]);
            splitter.moveCrossovers (start, length, lowerHz, upperHz);
        }

        splitter.split (input.getSubsetChannelBlock (0, (size_t)channels).getSubBlock (0, (size_t)numSamples));
    }

    // Samples per crossover step: the crossovers are mapped and tuned exactly at the last sample of each span and
    // glide in between. At 48 kHz a span is a third of a millisecond, far shorter than any modulation ramp.
    static constexpr int controlInterval = 16;
};
