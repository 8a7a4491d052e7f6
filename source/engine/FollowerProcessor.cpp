/*
 * Turns a signal block in place into a control value, in two passes. The first replaces the
 * samples with their envelope and then with decibels plus gain; the second maps those decibels to
 * 0 to 1. Between the passes the block holds the level in dB, which a caller can copy out for
 * display. The order is fixed, because the second pass expects decibels, and the envelopes have to
 * be prepared first.
 */
#include "engine/FollowerProcessor.h"

#include "engine/Utils.h"

#include "afw_dsp/simd/LaneMaths.h"

namespace
{
constexpr float silenceDb = -200.0f;
// 20 log10 x as this factor times log2 x.
constexpr float decibelsPerOctave = 6.02059991327962390f;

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

    // Channels beyond the prepared envelopes are left untouched.
    for (size_t channel = 0; channel < juce::jmin (block.getNumChannels(), envelopes.size()); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        envelopes[channel].process (samples, (size_t)numSamples);
        envelopes[channel].snapToZero();

        // Four samples at a time: no call and no branch per sample.
        for (int i = 0; i < numSamples; ++i)
        {
            const auto level = std::abs (samples[i]);
            // At a level of 0.5, log2 gives -1 and the result is -6.02 dB. A level of 0 is
            // computed too, but the next line picks the floor instead.
            const auto decibels = juce::jmax (silenceDb, decibelsPerOctave * afw::dsp::log2 (level));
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
        // With a threshold of -40 dB, a level of -10 dB becomes 30 after the shift and 0.75 after
        // the scaling. Clipping first keeps the result within 0 to 1, so silence gives 0 and
        // levels above 0 dB give 1.
        juce::FloatVectorOperations::clip (samples, samples, threshold, 0.0f, numSamples);
        juce::FloatVectorOperations::add (samples, -threshold, numSamples);
        juce::FloatVectorOperations::multiply (samples, -1.0f / threshold, numSamples);
    }
}
