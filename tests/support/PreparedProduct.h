#pragma once

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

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

    // Sets a host parameter to a plain value (a choice to its index, a switch to 0 or 1), as a host would.
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    SolvaneProcessor& engine() { return processor.getSolvaneProcessor(); }

    std::unique_ptr<PluginAudioProcessor> owner;
    PluginAudioProcessor& processor;
    const int samplesPerBlock;
};
} // namespace tf
