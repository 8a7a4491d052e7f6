#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::dsp
{
// Three-band crossover made of fourth-order Linkwitz-Riley filters. The split
// itself (with cutoffs that may move every sample) is done by
// ModulatedThreeBandLinkwitzRiley; the owner then works on a band in place and
// writes the sum of the three bands back with fillOutput.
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

    ThreeWayLinkwitzRiley()
    {
        lowerLowPass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
        upperLowPass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
        upperAllPass.setType (juce::dsp::LinkwitzRileyFilterType::allpass);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels = (int)spec.numChannels;
        bands.setSize (3 * numChannels, (int)spec.maximumBlockSize);
        bands.clear();

        // A cutoff at or above Nyquist would make the filters unstable; at rates
        // from 44.1 kHz up the highest crossover stays below this limit anyway.
        maximumCutoff = (SampleType)(spec.sampleRate * 0.499);

        for (auto* filter : { &lowerLowPass, &upperLowPass, &upperAllPass })
            filter->prepare (spec);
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

    // Moves both crossovers (Hz); coefficients are only recomputed on a change.
    void setCrossoverFrequencies (SampleType lowerHz, SampleType upperHz) noexcept
    {
        lowerHz = juce::jmin (lowerHz, maximumCutoff);
        upperHz = juce::jmin (upperHz, maximumCutoff);

        if (lowerHz != lowerLowPass.getCutoffFrequency())
            lowerLowPass.setCutoffFrequency (lowerHz);

        if (upperHz != upperLowPass.getCutoffFrequency())
        {
            upperLowPass.setCutoffFrequency (upperHz);
            upperAllPass.setCutoffFrequency (upperHz);
        }
    }

    // Splits one input sample of a channel into its three bands and stores them
    // at the given position of the band buffer.
    void splitSample (int channel, int position, SampleType input) noexcept
    {
        SampleType low, aboveLower, middle, high;
        lowerLowPass.processSample (channel, input, low, aboveLower);
        upperLowPass.processSample (channel, aboveLower, middle, high);

        // The low band takes the upper crossover's phase too, so the bands sum flat.
        low = upperAllPass.processSample (channel, low);

        bands.setSample (channel, position, low);
        bands.setSample (numChannels + channel, position, middle);
        bands.setSample (2 * numChannels + channel, position, high);
    }

    void snapToZero() noexcept
    {
        for (auto* filter : { &lowerLowPass, &upperLowPass, &upperAllPass })
            filter->snapToZero();
    }

private:
    int numChannels = 0;
    juce::AudioBuffer<SampleType> bands;
    juce::dsp::LinkwitzRileyFilter<SampleType> lowerLowPass, upperLowPass, upperAllPass;
    SampleType maximumCutoff = (SampleType)22000;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeWayLinkwitzRiley)
};
} // namespace afw::dsp
