#pragma once

#include "engine/PluginProcessor.h"

namespace tf
{
// The product's processor as a host prepares it, with silent blocks to run its hexagon engine. Header only: the
// support library does not link the engine, the test areas that use this do.
struct PreparedProduct
{
    explicit PreparedProduct (double rate = 48000.0, int blockSize = 512)
        : owner (createPluginAudioProcessor()), processor (*owner), samplesPerBlock (blockSize)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    void process (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, samplesPerBlock);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    }

    SolvaneProcessor& engine() { return processor.getSolvaneProcessor(); }

    std::unique_ptr<PluginAudioProcessor> owner;
    PluginAudioProcessor& processor;
    const int samplesPerBlock;
};
} // namespace tf
