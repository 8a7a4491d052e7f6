#include "OfflineRenderer.h"

#include "engine/PluginProcessor.h"

OfflineRenderer::OfflineRenderer() : processor (createPluginAudioProcessor()) {}

bool OfflineRenderer::setParameter (const juce::String& id, const juce::String& value)
{
    for (auto* p : processor->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr || ranged->getParameterID() != id)
            continue;

        const auto trimmed = value.trim();
        const auto isNumber = trimmed.containsOnly ("0123456789.-+eE") && trimmed.isNotEmpty();
        const auto normalised = isNumber ? ranged->convertTo0to1 (trimmed.getFloatValue())
                                         : ranged->getValueForText (trimmed);
        ranged->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
        return true;
    }
    return false;
}

bool OfflineRenderer::loadState (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return false;

    processor->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    return true;
}

bool OfflineRenderer::saveState (const juce::File& file)
{
    juce::MemoryBlock data;
    processor->getStateInformation (data);
    return file.replaceWithData (data.getData(), data.getSize());
}

bool OfflineRenderer::render (juce::AudioBuffer<float>& audio, double sampleRate, int blockSize)
{
    const auto channels = audio.getNumChannels();
    if (channels < 1 || channels > 2 || blockSize < 1 || sampleRate <= 0.0)
        return false;

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! processor->setBusesLayout (layout))
        return false;

    processor->setNonRealtime (true);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start, length);
        processor->processBlock (block, midi);
    }

    processor->releaseResources();
    return true;
}
