/*
 * Produces the modulation signals for a block: one smoothed ramp per slider channel and a follower
 * level taken from audio. generate expects the follower's buffer to hold the input already, works
 * on it in place, and saves a copy of its decibel values before they are mapped to 0 to 1. prepare
 * must come first, since it sizes the buffers and sets the ramp lengths. A ramp keeps its position
 * between blocks, so block boundaries leave it unbroken.
 */
#include "engine/TorvelProcessor.h"

#include "engine/Utils.h"

namespace
{
const TorvelConfiguration::Torvel& channelsOf (juce::AudioProcessorValueTreeState& state)
{
    auto* configuration = getTorvelConfiguration (state);
    jassert (configuration != nullptr);
    return configuration->torvel;
}
} // namespace

TorvelProcessor::TorvelProcessor (juce::AudioProcessorValueTreeState& state,
                                  const afw::synth::ModulationsConfiguration& modulationsConfiguration)
    : sourceBuffers ((size_t)modulationsConfiguration.numModulators + 1)
    , channels (channelsOf (state), state, nullptr, {}, nullptr)
    , follower (state)
{
    jassert (modulationsConfiguration.numModulators == TorvelConfiguration::numModulationSources);
}

TorvelProcessor::~TorvelProcessor() = default;

juce::dsp::AudioBlock<float> TorvelProcessor::getModulationBlock (int source, int numSamples, int startSample)
{
    auto& buffer = sourceBuffers[(size_t)source];
    // An AudioBuffer remembers that it was cleared. With that flag still set, a later copyFrom
    // would treat samples written through the block as zeros.
    buffer.setNotClear();
    return juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t)startSample, (size_t)numSamples);
}

void TorvelProcessor::generate (int numSamples)
{
    // The processor splits host blocks to the prepared size; nothing may write past the buffers.
    jassert (numSamples <= sourceBuffers.front().getNumSamples());
    const auto length = juce::jlimit (0, sourceBuffers.front().getNumSamples(), numSamples);

    for (int channel = torvel::channel0; channel < torvel::numSliders; ++channel)
    {
        // The ramp is written straight into the source.
        auto& ramp = ramps[(size_t)channel];
        auto& flag = channels.sliderChangedFlags[(size_t)channel];
        // The plain load spares an atomic write when nothing changed. The flag is cleared before
        // the parameter is read, so a change arriving in between raises it again for the next
        // block.
        if (flag.load() && flag.exchange (false))
            if (const auto* parameter = channels.sliderParameters[(size_t)channel])
                ramp.setTarget (parameter->get());

        auto& source = sourceBuffers[(size_t)channel];
        source.setNotClear();
        ramp.fill (source.getNumChannels() > 0 ? source.getWritePointer (0) : nullptr, length);
    }

    if (length == 0)
        return;

    auto& followerBuffer = sourceBuffers[(size_t)followerSource];
    auto& levelBuffer = sourceBuffers[(size_t)followerLevelBuffer];
    followerBuffer.setNotClear();
    levelBuffer.setNotClear();

    auto block = juce::dsp::AudioBlock<float> (followerBuffer).getSubBlock (0, (size_t)length);
    const juce::dsp::ProcessContextReplacing<float> context (block);

    follower.processBeforeMeter (context);

    // The copy sits between the two passes because the second one overwrites the decibels.
    for (int channel = 0; channel < juce::jmin (followerBuffer.getNumChannels(), levelBuffer.getNumChannels());
         ++channel)
        levelBuffer.copyFrom (channel, 0, followerBuffer, channel, 0, length);

    follower.processAfterMeter (context);
}

void TorvelProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& buffer : sourceBuffers)
        buffer.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize, false, false, false);

    // The channel mirror's own ramps and buffers stay unused: the ramps here take their length from it.
    for (size_t channel = 0; channel < ramps.size(); ++channel)
        ramps[channel].reset (channels.sliderBuffers[channel].rampLengthInSamples (spec.sampleRate));

    follower.prepare (spec);
}

void TorvelProcessor::ChannelRamp::reset (int newRampLength) noexcept
{
    rampLength = juce::jmax (0, newRampLength);
    origin = target;
    taken = remaining = 0;
}

void TorvelProcessor::ChannelRamp::setTarget (float newTarget) noexcept
{
    if (newTarget == target)
        return;

    // The ramp restarts from where it stands.
    origin = remaining > 0 ? origin + step * (float)taken : target;
    target = newTarget;
    taken = 0;
    remaining = rampLength;

    // With a length of 4, going from 0 to 1 gives a step of 0.25. A new target of 0 after two
    // samples restarts at 0.5, with a step of -0.125 over four samples again.
    if (remaining > 0)
        step = (target - origin) / (float)remaining;
    else
        origin = target;
}

void TorvelProcessor::ChannelRamp::fill (float* destination, int numSamples) noexcept
{
    // The last step lands on the target exactly.
    const auto ramped = juce::jlimit (0, numSamples, remaining - 1);

    if (destination != nullptr)
    {
        // Values are computed from the origin rather than summed, so rounding errors do not pile
        // up. In a ramp from 0 to 1 over 4 samples with two taken, a request for two computes 0.75
        // here and fills in 1 directly.
        const auto first = taken + 1;
        for (int i = 0; i < ramped; ++i)
            destination[i] = origin + step * (float)(first + i);

        if (ramped < numSamples)
            juce::FloatVectorOperations::fill (destination + ramped, target, numSamples - ramped);
    }

    // A finished ramp has remaining at 0, so it takes this branch again and simply holds the
    // target.
    if (numSamples >= remaining)
    {
        remaining = taken = 0;
        origin = target;
    }
    else
    {
        remaining -= numSamples;
        taken += numSamples;
    }
}

void TorvelProcessor::forceUpdate()
{
    follower.parameters.forceUpdate();
}
