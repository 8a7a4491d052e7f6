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
        // 1100^x as e^(x ln 1100): moving crossovers are mapped every sample, and exp costs half a pow.
        return (SampleType)20 * std::exp (x * (SampleType)7.0030654587864616);
    }

    // Fills the splitter's band buffer for the input's samples. The crossover
    // blocks hold one normalised value per sample; their channel 0 is read.
    static void process (afw::dsp::ThreeWayLinkwitzRiley<SampleType>& splitter,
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

        for (int j = 0; j < numSamples; ++j)
        {
            if (lower[j] != lastLower)
                lowerHz = toFrequency (lastLower = lower[j]);
            if (upper[j] != lastUpper)
                upperHz = toFrequency (lastUpper = upper[j]);
            splitter.setCrossoverFrequencies (lowerHz, upperHz);

            for (int k = 0; k < channels; ++k)
            {
                const auto x = input.getSample (k, j);
                // A non-finite sample would poison the filters for good.
                splitter.splitSample (k, j, std::isfinite (x) ? x : (SampleType)0);
            }

            // Often enough that no decaying state reaches the subnormal range in between.
            if (j % 64 == 63)
                splitter.snapToZero();
        }

        splitter.snapToZero();
    }
};
