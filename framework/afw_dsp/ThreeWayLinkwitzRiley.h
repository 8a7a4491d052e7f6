#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <vector>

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

    ThreeWayLinkwitzRiley() = default;

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels = (int)spec.numChannels;
        sampleRate = spec.sampleRate;
        bands.setSize (3 * numChannels, (int)spec.maximumBlockSize);
        bands.clear();

        // A cutoff at or above Nyquist would make the filters unstable; at rates
        // from 44.1 kHz up the highest crossover stays below this limit anyway.
        maximumCutoff = (SampleType)(spec.sampleRate * 0.499);

        for (auto* crossover : { &lower, &upper })
            crossover->setCutoff (crossover->cutoff, sampleRate);

        for (auto* states : { &lowerStates, &upperStates, &allPassStates })
            states->assign ((size_t)numChannels, {});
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

        if (lowerHz != lower.cutoff)
            lower.setCutoff (lowerHz, sampleRate);

        if (upperHz != upper.cutoff)
            upper.setCutoff (upperHz, sampleRate);
    }

    // Splits one input sample of a channel into its three bands and stores them
    // at the given position of the band buffer.
    void splitSample (int channel, int position, SampleType input) noexcept
    {
        SampleType low, aboveLower, middle, high;
        lower.split (lowerStates[(size_t)channel], input, low, aboveLower);
        upper.split (upperStates[(size_t)channel], aboveLower, middle, high);

        // The low band takes the upper crossover's phase too, so the bands sum flat.
        low = upper.allPass (allPassStates[(size_t)channel], low);

        bands.setSample (channel, position, low);
        bands.setSample (numChannels + channel, position, middle);
        bands.setSample (2 * numChannels + channel, position, high);
    }

    void snapToZero() noexcept
    {
        for (auto* states : { &lowerStates, &upperStates, &allPassStates })
            for (auto& state : *states)
                for (auto& value : state)
                    juce::dsp::util::snapToZero (value);
    }

private:
    using State = std::array<SampleType, 4>;

    // One crossover: the coefficients and arithmetic of juce::dsp::LinkwitzRileyFilter, kept here so that the
    // upper crossover's low-pass and all-pass share one tan and the per-sample work inlines.
    struct Crossover
    {
        void setCutoff (SampleType hz, double rate) noexcept
        {
            cutoff = hz;
            g = (SampleType)std::tan (juce::MathConstants<double>::pi * cutoff / rate);
            R2 = (SampleType)std::sqrt (2.0);
            h = (SampleType)(1.0 / (1.0 + R2 * g + g * g));
        }

        // The second-order stage on s[0], s[1]: high-pass, band-pass and low-pass outputs.
        void stage (SampleType& s1, SampleType& s2, SampleType x, SampleType& yH, SampleType& yB,
                    SampleType& yL) const noexcept
        {
            yH = (x - (R2 + g) * s1 - s2) * h;
            yB = g * yH + s1;
            s1 = g * yH + yB;
            yL = g * yB + s2;
            s2 = g * yB + yL;
        }

        // Fourth-order low-pass, and the high band as the all-passed input minus it.
        void split (State& s, SampleType x, SampleType& low, SampleType& high) const noexcept
        {
            SampleType yH, yB, yL, yH2, yB2, yL2;
            stage (s[0], s[1], x, yH, yB, yL);
            stage (s[2], s[3], yL, yH2, yB2, yL2);
            low = yL2;
            high = yL - R2 * yB + yH - yL2;
        }

        SampleType allPass (State& s, SampleType x) const noexcept
        {
            SampleType yH, yB, yL;
            stage (s[0], s[1], x, yH, yB, yL);
            return yL - R2 * yB + yH;
        }

        SampleType cutoff = (SampleType)2000, g = 0, R2 = 0, h = 0;
    };

    int numChannels = 0;
    double sampleRate = 44100.0;
    juce::AudioBuffer<SampleType> bands;
    Crossover lower, upper;
    std::vector<State> lowerStates, upperStates, allPassStates;
    SampleType maximumCutoff = (SampleType)22000;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeWayLinkwitzRiley)
};
} // namespace afw::dsp
