#include "engine/FollowerProcessor.h"

#include "engine/Utils.h"

namespace
{
constexpr float silenceDb = -200.0f;
// 20 log10 x as this factor times ln x: the float log is the cheaper of the two.
constexpr float decibelsPerNeper = 8.68588963806503655f;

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

        for (int i = 0; i < numSamples; ++i)
        {
            const auto level = std::abs (samples[i]);
            samples[i] = (level > 0.0f) ? juce::jmax (silenceDb, decibelsPerNeper * std::log (level)) : silenceDb;
        }

        juce::FloatVectorOperations::add (samples, gain, numSamples);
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
