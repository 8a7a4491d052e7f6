#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::dsp
{
// Takes the input once per clock period and holds it; a peak ballistics filter glides between the held values,
// so the output follows their magnitude and is never negative.
template<typename SampleType>
class SampleAndHold
{
public:
    SampleAndHold() { glideFilter.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak); }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        glideFilter.prepare (spec);
    }

    // Sets the clock period and the glide (a fraction of the period). A period of no finite sample count (no
    // tempo to sync to) stops the clock: the held value stays.
    void setPeriod (float seconds)
    {
        const auto samples = static_cast<double> (seconds) * sampleRate;
        constexpr auto longest = std::numeric_limits<int>::max() - 1;

        if (std::isfinite (seconds))
            periodSeconds = seconds;

        periodSamples = std::isfinite (samples) && samples < longest ? juce::jmax (0, (int)samples) : longest;
    }

    void setGlide (float newGlide)
    {
        glide = newGlide;
        const auto timeMs = static_cast<SampleType> (periodSeconds * glide * 1000.0f);
        glideFilter.setAttackTime (timeMs);
        glideFilter.setReleaseTime (timeMs);
    }

    // Restarts the clock from an empty hold; the glide keeps its state.
    void restart()
    {
        sampleCounter = 0;
        heldValue = 0;
    }

    // The first take comes periodSamples + 1 samples after a restart, every further one periodSamples + 2 samples
    // after the previous. At a take every channel's input is passed and held in turn, so the last channel's value
    // is the one held afterwards.
    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context)
    {
        const auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        const auto numChannels = output.getNumChannels();

        for (size_t i = 0; i < output.getNumSamples(); ++i)
        {
            const auto s = sampleCounter;
            const auto take = s > periodSamples;
            sampleCounter = take ? 0 : s + 1;

            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                if (take)
                    heldValue = input.getSample ((int)channel, (int)i);

                output.setSample ((int)channel, (int)i, heldValue);
            }
        }

        glideFilter.process (juce::dsp::ProcessContextReplacing<SampleType> (output));
    }

    SampleType heldValue = 0;
    juce::dsp::BallisticsFilter<SampleType> glideFilter;
    float glide = 0;
    int sampleCounter = 0;
    int periodSamples = 0;
    double sampleRate = 0;
    float periodSeconds = 0;
};
} // namespace afw::dsp
