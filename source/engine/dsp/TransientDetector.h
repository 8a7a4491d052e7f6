#pragma once

#include "engine/dsp/IirHilbertEnvelopeProcessor.h"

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
public:
    TransientDetector()
    {
        fastFollower.setAttackTime (fastAttackMs);
        fastFollower.setReleaseTime (fastReleaseMs);
        slowFollower.setAttackTime (slowAttackMs);
        slowFollower.setReleaseTime (slowReleaseMs);
        outputFollower.setReleaseTime (outputReleaseMs);
        for (auto* follower : { &fastFollower, &slowFollower, &outputFollower })
            follower->setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);

        highPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
        highPass.setResonance ((SampleType)0.70710677);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        const juce::dsp::ProcessSpec mono{ spec.sampleRate, spec.maximumBlockSize, 1 };

        for (auto* follower : { &fastFollower, &slowFollower, &outputFollower })
            follower->prepare (mono);

        envelope.init (spec.sampleRate, 20.0, 200.0, 100.0, 1);

        highPass.prepare (mono);
        highPass.setCutoffFrequency (highPassHz);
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

        for (size_t j = 0; j < numSamples; ++j)
        {
            auto x = input.getSample (0, (int)j);
            for (size_t k = 1; k < inputChannels; ++k)
                x = juce::jmax (x, input.getSample ((int)k, (int)j));

            // A non-finite sample would stop the detector for good: take it as silence.
            if (!std::isfinite (x))
                x = 0;

            const auto e = (SampleType)envelope.processSample (0, (float)highPass.processSample (0, x));
            out[j] = processInLinear (e);

            if (j % snapInterval == snapInterval - 1)
                snapToZero();
        }
        snapToZero();

        for (size_t k = 1; k < output.getNumChannels(); ++k)
            juce::FloatVectorOperations::copy (output.getChannelPointer (k), out, (int)numSamples);
    }

private:
    static SampleType gain (SampleType decibels) noexcept
    {
        return decibels <= (SampleType)-100 ? (SampleType)0 : std::pow ((SampleType)10, decibels * (SampleType)0.05);
    }

    // From the envelope to the transient value.
    SampleType processInLinear (SampleType e) noexcept
    {
        auto slow = slowFollower.processSample (0, e);
        auto fast = fastFollower.processSample (0, e);

        slow *= thresholdGain;
        fast = juce::jmax (fast - slow, (SampleType)0);
        fast /= slow + (SampleType)1.0e-7;

        fast = (fast * ratioScaleGain - ratioOffsetGain) * outputGain;
        return outputFollower.processSample (0, juce::jlimit ((SampleType)0, (SampleType)1, fast));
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

    juce::dsp::StateVariableTPTFilter<SampleType> highPass;
    juce::dsp::BallisticsFilter<SampleType> slowFollower, fastFollower, outputFollower;
    transient_shaper::IirHilbertEnvelopeProcessor envelope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransientDetector)
};
} // namespace afw::dsp
