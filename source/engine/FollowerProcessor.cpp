#include "engine/FollowerProcessor.h"

#include "engine/Utils.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr float silenceDb = -200.0f;
// 20 log10 x as this factor times ln x: the float log is the cheaper of the two.
constexpr float decibelsPerNeper = 8.68588963806503655f;

// ln x for a positive finite x, from its exponent and the odd series of ln m = 2 atanh ((m - 1) / (m + 1)) for its
// mantissa m taken in [sqrt 1/2, sqrt 2), where the ratio stays below 0.172 and five terms leave no error that float
// can hold: within a few float roundings of std::log (1.0e-5 dB on a level), with no call, no branch and no table,
// so that a loop over it runs four samples at once. Other inputs give finite nonsense the callers discard.
float logOfPositive (float x) noexcept
{
    constexpr std::int32_t sqrtHalfBits = 0x3f3504f3;
    constexpr float ln2 = 0.693147180559945309f;

    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const auto exponent = (bits - sqrtHalfBits) >> 23;
    const auto mantissaBits = bits - exponent * (1 << 23);
    float m;
    std::memcpy (&m, &mantissaBits, sizeof (m));

    const auto z = (m - 1.0f) / (m + 1.0f);
    const auto z2 = z * z;
    const auto series = z * (2.0f + z2 * (2.0f / 3.0f + z2 * (2.0f / 5.0f + z2 * (2.0f / 7.0f + z2 * (2.0f / 9.0f)))));
    return (float)exponent * ln2 + series;
}

const TorvelConfiguration::Sidechain& sidechainOf (juce::AudioProcessorValueTreeState& state)
{
    auto* configuration = getTorvelConfiguration (state);
    jassert (configuration != nullptr);
    return configuration->sidechain;
}
} // namespace

FollowerProcessor::FollowerProcessor (juce::AudioProcessorValueTreeState& state)
    : parameters (sidechainOf (state), state, nullptr, {}, nullptr)
{
    // The caches start at 0 until the first refresh, and a threshold of 0 dB would divide by zero.
    parameters.forceUpdate();
}

void FollowerProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    envelopes.resize (spec.numChannels);
    for (auto& envelope : envelopes)
        envelope.prepare (spec.sampleRate);
}

void FollowerProcessor::update()
{
    const auto attack = parameters.getParameter (sidechain::attack);
    const auto release = parameters.getParameter (sidechain::followrelease);
    for (auto& envelope : envelopes)
    {
        envelope.setAttackTime (attack);
        envelope.setReleaseTime (release);
    }
}

void FollowerProcessor::processBeforeMeter (const juce::dsp::ProcessContextReplacing<float>& context)
{
    update();

    auto& block = context.getOutputBlock();
    const auto numSamples = (int)block.getNumSamples();
    const auto gain = parameters.getParameter (sidechain::followgain);

    for (size_t channel = 0; channel < juce::jmin (block.getNumChannels(), envelopes.size()); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        envelopes[channel].process (samples, (size_t)numSamples);
        envelopes[channel].snapToZero();

        // Four samples at a time: no call and no branch per sample.
        for (int i = 0; i < numSamples; ++i)
        {
            const auto level = std::abs (samples[i]);
            const auto decibels = juce::jmax (silenceDb, decibelsPerNeper * logOfPositive (level));
            samples[i] = (level > 0.0f ? decibels : silenceDb) + gain;
        }
    }
}

void FollowerProcessor::processAfterMeter (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // The threshold's range (-72 .. -6 dB) never reaches 0.
    const auto threshold = parameters.getParameter (sidechain::threshold);
    auto& block = context.getOutputBlock();
    const auto numSamples = (int)block.getNumSamples();

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        juce::FloatVectorOperations::clip (samples, samples, threshold, 0.0f, numSamples);
        juce::FloatVectorOperations::add (samples, -threshold, numSamples);
        juce::FloatVectorOperations::multiply (samples, -1.0f / threshold, numSamples);
    }
}
