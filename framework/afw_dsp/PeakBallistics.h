#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace afw::dsp
{
// One channel's peak follower with the attack and release maths of juce::dsp::BallisticsFilter in peak mode, giving
// its numbers sample for sample, but inline and with its state in a member the compiler can keep in a register over
// a loop: the JUCE filter costs a call and a vector look-up per sample.
template<typename SampleType>
class PeakBallistics
{
public:
    // Never while processing. Keeps the times, recomputes their coefficients and clears the state.
    void prepare (double sampleRate) noexcept
    {
        expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;
        attack = coefficientFor (attackMs);
        release = coefficientFor (releaseMs);
        reset();
    }

    // Times under a microsecond follow at once. Setting the time already in use costs no exponential.
    void setAttackTime (SampleType milliseconds) noexcept
    {
        if (milliseconds != attackMs)
        {
            attackMs = milliseconds;
            attack = coefficientFor (milliseconds);
        }
    }

    void setReleaseTime (SampleType milliseconds) noexcept
    {
        if (milliseconds != releaseMs)
        {
            releaseMs = milliseconds;
            release = coefficientFor (milliseconds);
        }
    }

    void reset (SampleType value = 0) noexcept { state = value; }

    SampleType processSample (SampleType input) noexcept
    {
        input = std::abs (input);
        const auto coefficient = input > state ? attack : release;
        state = input + coefficient * (state - input);
        return state;
    }

    // Replaces every sample by the followed level.
    void process (SampleType* samples, size_t numSamples) noexcept
    {
        auto y = state;
        const auto a = attack, r = release;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = std::abs (samples[i]);
            y = x + (x > y ? a : r) * (y - x);
            samples[i] = y;
        }

        state = y;
    }

    void snapToZero() noexcept { juce::dsp::util::snapToZero (state); }

    SampleType getState() const noexcept { return state; }

private:
    SampleType coefficientFor (SampleType milliseconds) const noexcept
    {
        return milliseconds < static_cast<SampleType> (1.0e-3)
                   ? SampleType (0)
                   : static_cast<SampleType> (std::exp (expFactor / milliseconds));
    }

    double expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / 44100.0;
    SampleType attackMs = 1, releaseMs = 100;
    SampleType attack = coefficientFor (1), release = coefficientFor (100);
    SampleType state = 0;
};
} // namespace afw::dsp
