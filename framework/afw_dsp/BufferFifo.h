#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::dsp
{
// A single-producer, single-consumer queue of multichannel samples. The producer and the
// consumer may live on different threads; neither locks nor allocates once the queue is built.
template<typename SampleType>
class BufferFifo
{
public:
    BufferFifo (int numChannels, int capacity)
        : fifo (capacity)
        , buffer (numChannels, capacity)
    {
        buffer.clear();
    }

    int getCapacity() const noexcept { return fifo.getTotalSize(); }
    int getNumReady() const noexcept { return fifo.getNumReady(); }
    int getFreeSpace() const noexcept { return fifo.getFreeSpace(); }

    // Queues as much of the block as fits and drops the rest; returns the number queued.
    int pushSamples (const juce::dsp::AudioBlock<const SampleType>& block) noexcept
    {
        const auto scope = fifo.write ((int)block.getNumSamples());
        const auto channels = juce::jmin ((int)block.getNumChannels(), buffer.getNumChannels());

        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* source = block.getChannelPointer ((size_t)ch);
            copyIn (ch, scope.startIndex1, source, scope.blockSize1);
            copyIn (ch, scope.startIndex2, source + scope.blockSize1, scope.blockSize2);
        }

        return scope.blockSize1 + scope.blockSize2;
    }

    // Fills the block from its start with up to its length of queued samples; returns how many.
    // What is not filled keeps its content.
    int readSamples (juce::dsp::AudioBlock<SampleType>& block) noexcept
    {
        const auto scope = fifo.read ((int)block.getNumSamples());
        const auto channels = juce::jmin ((int)block.getNumChannels(), buffer.getNumChannels());

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* destination = block.getChannelPointer ((size_t)ch);
            copyOut (ch, scope.startIndex1, destination, scope.blockSize1);
            copyOut (ch, scope.startIndex2, destination + scope.blockSize1, scope.blockSize2);
        }

        return scope.blockSize1 + scope.blockSize2;
    }

    // Queues up to numSamples zeros; returns how many fitted.
    int addSilenceToFifo (int numSamples) noexcept
    {
        const auto scope = fifo.write (numSamples);

        if (scope.blockSize1 > 0)
            buffer.clear (scope.startIndex1, scope.blockSize1);
        if (scope.blockSize2 > 0)
            buffer.clear (scope.startIndex2, scope.blockSize2);

        return scope.blockSize1 + scope.blockSize2;
    }

private:
    void copyIn (int channel, int start, const SampleType* source, int count) noexcept
    {
        if (count > 0)
            juce::FloatVectorOperations::copy (buffer.getWritePointer (channel, start), source, count);
    }

    void copyOut (int channel, int start, SampleType* destination, int count) const noexcept
    {
        if (count > 0)
            juce::FloatVectorOperations::copy (destination, buffer.getReadPointer (channel, start), count);
    }

    juce::AbstractFifo fifo;
    juce::AudioBuffer<SampleType> buffer;
};
} // namespace afw::dsp
