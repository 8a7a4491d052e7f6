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
        // The ramp is written straight into the source: nothing reads the smoother's own buffer.
        auto& smoother = channels.getSmoothParameterBuffer (static_cast<torvel::Sliders> (channel));
        auto& source = sourceBuffers[(size_t)channel];
        source.setNotClear();
        if (source.getNumChannels() > 0)
            smoother.fillInto (source.getWritePointer (0), length);
        else
            smoother.advance ((size_t)length);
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

    for (int channel = 0; channel < juce::jmin (followerBuffer.getNumChannels(), levelBuffer.getNumChannels());
         ++channel)
        levelBuffer.copyFrom (channel, 0, followerBuffer, channel, 0, length);

    follower.processAfterMeter (context);
}

void TorvelProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& buffer : sourceBuffers)
        buffer.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize, false, false, false);

    channels.prepare (spec);
    follower.prepare (spec);
}

void TorvelProcessor::forceUpdate()
{
    follower.parameters.forceUpdate();
}
