#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>

// The meters' side of a level: the audio thread feeds one block peak and stores the level once per block; the
// editor only loads the level, so the two threads share nothing but one atomic float.
//
// The manager itself polls one source 24 times a second on the message thread, maps the level to a display value
// (decibels first when asked; a unit range passes the level through unclamped) and hands it to refresh().
class MeterManager : public juce::Timer
{
public:
    struct DataSource
    {
        // Never while a block is fed: a release of releaseMs at the given rate, the level back at 0.
        void prepare (double sampleRate, double releaseMs = 10.0) noexcept
        {
            // A one-pole with the time constant of juce::dsp::BallisticsFilter, applied once per block: a meter
            // polled at 24 Hz cannot show what happens inside one block.
            logReleasePerSample = releaseMs > 0.0 ? -2.0 * juce::MathConstants<double>::pi * 1000.0 /
                                                        (juce::jmax (1.0, sampleRate) * releaseMs)
                                                  : -std::numeric_limits<double>::infinity();
            lastLength = 0;
            current = 0.0f;
            level.store (0.0f);
        }

        // Audio thread: rises at once to a block's largest magnitude, else falls towards it over the block's
        // length, and stores the result.
        void feed (float blockPeak, size_t numSamples) noexcept
        {
            if (!(blockPeak < current))
            {
                current = blockPeak;
            }
            else
            {
                if (numSamples != lastLength)
                {
                    lastLength = numSamples;
                    releaseOverBlock = (float)std::exp (logReleasePerSample * (double)numSamples);
                }
                current = blockPeak + releaseOverBlock * (current - blockPeak);
            }
            level.store (current);
        }

        // The largest magnitude of a block's samples, over all its channels.
        static float peakOf (const juce::dsp::AudioBlock<const float>& block) noexcept
        {
            float peak = 0.0f;
            for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            {
                const auto range = juce::FloatVectorOperations::findMinAndMax (block.getChannelPointer (channel),
                                                                               (int)block.getNumSamples());
                peak = juce::jmax (peak, -range.getStart(), range.getEnd());
            }
            return peak;
        }

        std::atomic<float> level{ 0.0f };

    private:
        double logReleasePerSample = -2.0 * juce::MathConstants<double>::pi * 1000.0 / (44100.0 * 10.0);
        size_t lastLength = 0;
        float releaseOverBlock = 0.0f;
        float current = 0.0f;
    };

    // The source must outlive the manager (the engine's sources outlive every editor).
    MeterManager (const DataSource& source, juce::NormalisableRange<float> range, bool inDecibels);
    ~MeterManager() override;

    void timerCallback() override;

    // Hands `value` to wherever this meter shows it.
    virtual void refresh() = 0;

    const bool inDecibels;
    const bool rangeIsUnit;
    const DataSource& source;
    float value = 0.0f;
    const juce::NormalisableRange<float> range;

    static constexpr int pollingHz = 24;
};
