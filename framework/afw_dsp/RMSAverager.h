#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>

namespace afw::dsp
{
// Moving average of the absolute level over a sliding window, per channel.
// The window is set in milliseconds; after a reset the first readings average
// over silence.
template<typename SampleType>
class RMSAverager
{
public:
    // Sizes the averager for the channels and rate, and applies the current window time.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        numChannels = (int)spec.numChannels;
        setRMSTime (windowMs);
    }

    // Sets the window (allocates: call it outside the audio thread) and resets.
    void setRMSTime (float milliseconds)
    {
        windowMs = milliseconds;
        // A window of at least one sample keeps the average defined.
        windowLength = juce::jmax (1, (int)(milliseconds * 0.001f * (float)sampleRate));
        inverseLength = (SampleType)1 / (SampleType)windowLength;
        history.setSize (numChannels, windowLength);
        totals.assign ((size_t)numChannels, 0.0);
        reset();
    }

    void reset() noexcept
    {
        history.clear();
        std::fill (totals.begin(), totals.end(), 0.0);
        position = 0;
        totalsStale = false;
    }

    // Replaces every sample by the average absolute level of the window ending there.
    void process (const juce::dsp::AudioBlock<SampleType>& block) noexcept
    {
        const auto channels = juce::jmin ((int)block.getNumChannels(), numChannels);
        const auto numSamples = (int)block.getNumSamples();
        auto start = position;

        if (totalsStale)
            sumWindows();

        for (int k = 0; k < channels; ++k)
        {
            auto* samples = block.getChannelPointer ((size_t)k);
            auto* window = history.getWritePointer (k);
            auto total = totals[(size_t)k];
            start = position;

            for (int i = 0; i < numSamples; ++i)
            {
                const auto level = std::isfinite (samples[i]) ? std::abs (samples[i]) : (SampleType)0;
                // The total is kept in double so that adding and later removing
                // each level leaves no drift over hours.
                total += (double)level - (double)window[start];
                window[start] = level;
                start = start + 1 == windowLength ? 0 : start + 1;
                samples[i] = (SampleType)juce::jmax (0.0, total) * inverseLength;
            }
            totals[(size_t)k] = total;
        }
        position = start;
    }

    // Takes a block into the window without working out its averages, for a block whose averages nobody reads: a
    // copy of the levels instead of a running sum. The next process sums the window afresh.
    void advance (const juce::dsp::AudioBlock<const SampleType>& block) noexcept
    {
        const auto channels = juce::jmin ((int)block.getNumChannels(), numChannels);
        const auto numSamples = (int)block.getNumSamples();
        // Only the last window length of the block stays in the window.
        const auto skipped = juce::jmax (0, numSamples - windowLength);
        const auto start = (position + skipped) % windowLength;

        for (int k = 0; k < channels; ++k)
        {
            const auto* samples = block.getChannelPointer ((size_t)k) + skipped;
            auto* window = history.getWritePointer (k);

            for (int done = 0, at = start; done < numSamples - skipped;)
            {
                const auto run = juce::jmin (numSamples - skipped - done, windowLength - at);
                for (int i = 0; i < run; ++i)
                {
                    // A non-finite sample counts as silence, as in process.
                    const auto level = std::abs (samples[done + i]);
                    window[at + i] = level <= std::numeric_limits<SampleType>::max() ? level : (SampleType)0;
                }
                done += run;
                at = 0;
            }
        }

        position = (int)(((juce::int64)position + numSamples) % windowLength);
        totalsStale = true;
    }

    int getWindowLength() const noexcept { return windowLength; }

private:
    void sumWindows() noexcept
    {
        for (int k = 0; k < numChannels; ++k)
        {
            const auto* window = history.getReadPointer (k);
            auto total = 0.0;
            for (int i = 0; i < windowLength; ++i)
                total += (double)window[i];
            totals[(size_t)k] = total;
        }
        totalsStale = false;
    }

    double sampleRate = 44100.0;
    int numChannels = 1;
    float windowMs = 50.0f;
    int windowLength = 0;
    SampleType inverseLength = 1;
    juce::AudioBuffer<SampleType> history;
    std::vector<double> totals;
    int position = 0;
    bool totalsStale = false;
};
} // namespace afw::dsp
