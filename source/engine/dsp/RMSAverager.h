#pragma once

#include <juce_dsp/juce_dsp.h>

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
    }

    // Replaces every sample by the average absolute level of the window ending there.
    void process (const juce::dsp::AudioBlock<SampleType>& block) noexcept
    {
        const auto channels = juce::jmin ((int)block.getNumChannels(), numChannels);
        const auto numSamples = (int)block.getNumSamples();
        auto start = position;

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

    int getWindowLength() const noexcept { return windowLength; }

private:
    double sampleRate = 44100.0;
    int numChannels = 1;
    float windowMs = 50.0f;
    int windowLength = 0;
    SampleType inverseLength = 1;
    juce::AudioBuffer<SampleType> history;
    std::vector<double> totals;
    int position = 0;
};
} // namespace afw::dsp
