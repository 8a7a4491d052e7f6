#pragma once

#include "afw_dsp/IirHilbertEnvelopeProcessor.h"
#include "afw_dsp/PeakBallistics.h"

#include <juce_dsp/juce_dsp.h>

namespace afw::dsp
{
// Turns the input into a per-sample transient value from 0 to 1: near 1 just
// after an attack, back to 0 within about a quarter of a second. A fast and a
// slow follower track the envelope of the analytic signal; how far the fast
// one rises above the slow one shows the attack.
//
// Every channel of the output carries the same value, worked out once from the
// larger of the input channels at each sample.
template<typename SampleType>
class TransientDetector
{
    static_assert (std::is_same_v<SampleType, float>, "the envelope works on float samples");

public:
    TransientDetector()
    {
        fastFollower.setAttackTime (fastAttackMs);
        fastFollower.setReleaseTime (fastReleaseMs);
        slowFollower.setAttackTime (slowAttackMs);
        slowFollower.setReleaseTime (slowReleaseMs);
        outputFollower.setReleaseTime (outputReleaseMs);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        for (auto* follower : { &fastFollower, &slowFollower, &outputFollower })
            follower->prepare (spec.sampleRate);

        envelope.init (spec.sampleRate, 20.0, 200.0, 100.0, 1);
        highPass.prepare (spec.sampleRate);
    }

    // Reads the input block and writes the transient value into every channel
    // of the output block. Input and output may be the same block.
    template<typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        const auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        const auto numSamples = juce::jmin (input.getNumSamples(), output.getNumSamples());
        const auto inputChannels = input.getNumChannels();

        if (output.getNumChannels() == 0)
            return;

        if (inputChannels == 0)
        {
            output.clear();
            return;
        }

        auto* out = output.getChannelPointer (0);

        // Stage by stage over runs of snapInterval samples, each stage's state in registers; the state is snapped
        // after the same samples as when every stage ran sample by sample.
        for (size_t start = 0; start < numSamples; start += snapInterval)
        {
            const auto length = juce::jmin (snapInterval, numSamples - start);
            auto* x = out + start;
            takeLoudestChannel (input, start, x, length);
            highPass.process (x, length);
            envelope.process (0, x, length);
            toTransientValues (x, length);
            snapToZero();
        }

        for (size_t k = 1; k < output.getNumChannels(); ++k)
            juce::FloatVectorOperations::copy (output.getChannelPointer (k), out, (int)numSamples);
    }

private:
    // The TPT state-variable high-pass of juce::dsp::StateVariableTPTFilter, its numbers sample for sample.
    struct HighPass
    {
        void prepare (double sampleRate) noexcept
        {
            g = static_cast<SampleType> (std::tan (juce::MathConstants<double>::pi * highPassHz / sampleRate));
            R2 = static_cast<SampleType> (1.0 / resonance);
            h = static_cast<SampleType> (1.0 / (1.0 + R2 * g + g * g));
            s1 = s2 = 0;
        }

        void process (SampleType* samples, size_t numSamples) noexcept
        {
            // Locals, so that no coefficient is read back after each store.
            auto l1 = s1, l2 = s2;
            const auto gain = h, cutoff = g, damping = g + R2;
            for (size_t i = 0; i < numSamples; ++i)
            {
                const auto yHP = gain * (samples[i] - l1 * damping - l2);
                const auto yBP = yHP * cutoff + l1;
                l1 = yHP * cutoff + yBP;
                const auto yLP = yBP * cutoff + l2;
                l2 = yBP * cutoff + yLP;
                samples[i] = yHP;
            }
            s1 = l1;
            s2 = l2;
        }

        void snapToZero() noexcept
        {
            juce::dsp::util::snapToZero (s1);
            juce::dsp::util::snapToZero (s2);
        }

        static constexpr SampleType resonance = (SampleType)0.70710677;
        SampleType g = 0, h = 0, R2 = 0, s1 = 0, s2 = 0;
    };

    static SampleType gain (SampleType decibels) noexcept
    {
        return decibels <= (SampleType)-100 ? (SampleType)0 : std::pow ((SampleType)10, decibels * (SampleType)0.05);
    }

    // The largest of the input channels at each sample; a non-finite one, which would stop the detector for good,
    // taken as silence.
    template<typename Block>
    static void takeLoudestChannel (const Block& input, size_t start, SampleType* x, size_t length) noexcept
    {
        const auto* first = input.getChannelPointer (0) + start;
        for (size_t j = 0; j < length; ++j)
            x[j] = first[j];

        for (size_t k = 1; k < input.getNumChannels(); ++k)
        {
            const auto* channel = input.getChannelPointer (k) + start;
            for (size_t j = 0; j < length; ++j)
                x[j] = juce::jmax (x[j], channel[j]);
        }

        // Written as a comparison, which is false for infinities and NaN alike, so that it runs four at a time.
        for (size_t j = 0; j < length; ++j)
            x[j] = std::abs (x[j]) <= std::numeric_limits<SampleType>::max() ? x[j] : (SampleType)0;
    }

    // From the envelope to the transient value: a fast and a slow follower, the fast one's rise over the slow one
    // as a ratio, scaled and limited, then held by a slow release. The ratio has no state, so it is worked out in a
    // pass of its own, four samples at a time.
    void toTransientValues (SampleType* samples, size_t numSamples) noexcept
    {
        jassert (numSamples <= snapInterval);
        SampleType slowLevels[snapInterval];
        auto slowF = slowFollower, fastF = fastFollower;

        for (size_t j = 0; j < numSamples; ++j)
        {
            const auto e = samples[j];
            slowLevels[j] = slowF.processSample (e);
            samples[j] = fastF.processSample (e);
        }

        slowFollower = slowF;
        fastFollower = fastF;

        for (size_t j = 0; j < numSamples; ++j)
        {
            const auto slow = slowLevels[j] * thresholdGain;
            auto ratio = juce::jmax (samples[j] - slow, (SampleType)0) / (slow + (SampleType)1.0e-7);
            ratio = (ratio * ratioScaleGain - ratioOffsetGain) * outputGain;
            samples[j] = juce::jlimit ((SampleType)0, (SampleType)1, ratio);
        }

        outputFollower.process (samples, numSamples);
    }

    // Often enough that no decaying state reaches the subnormal range in between.
    void snapToZero() noexcept
    {
        for (auto* follower : { &fastFollower, &slowFollower, &outputFollower })
            follower->snapToZero();
        highPass.snapToZero();
        envelope.snapToZero();
    }

    static constexpr size_t snapInterval = 64;
    static constexpr SampleType fastAttackMs = 0, fastReleaseMs = 200;
    static constexpr SampleType slowAttackMs = 68, slowReleaseMs = 200;
    static constexpr SampleType outputReleaseMs = 270;
    static constexpr SampleType highPassHz = 200;

    const SampleType ratioScaleGain = gain (-20);
    const SampleType ratioOffsetGain = gain (-29);
    const SampleType outputGain = gain (16);
    const SampleType thresholdGain = gain ((SampleType)1.9);

    HighPass highPass;
    PeakBallistics<SampleType> slowFollower, fastFollower, outputFollower;
    transient_shaper::IirHilbertEnvelopeProcessor envelope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransientDetector)
};
} // namespace afw::dsp
