#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>

namespace afw::dsp
{
// One parameter's linear ramp and the per-sample buffer it is written into.
// The ramp belongs to the thread that fills the buffer; any other thread that
// must set it outright posts a snap request, which the owner carries out before
// its next use of the ramp.
template<typename FloatType>
class LinearSmoothedBuffer
{
public:
    LinearSmoothedBuffer() = default;

    // Moves are for setting up (containers of buffers), never while another
    // thread may post a snap request.
    LinearSmoothedBuffer (LinearSmoothedBuffer&& other) noexcept { *this = std::move (other); }

    LinearSmoothedBuffer& operator= (LinearSmoothedBuffer&& other) noexcept
    {
        rampLengthSeconds = other.rampLengthSeconds;
        smoothedValue = other.smoothedValue;
        buffer = std::move (other.buffer);
        snapValue.store (other.snapValue.load());
        snapPending.store (other.snapPending.load());
        return *this;
    }

    // Sets the ramp length for the new rate, ends a running ramp at its target
    // and sizes the buffer to the format (contents undefined). Never called while
    // the buffer is in use.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        smoothedValue.reset (rampLengthInSamples (spec.sampleRate));
        buffer.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize, false, false, false);
    }

    // floor (ramp length x rate), taken on the ramp length as written: a float
    // cannot hold 0.02 exactly and 0.02f x 44100 falls just short of 882, so the
    // length is read back to the microsecond first.
    int rampLengthInSamples (double sampleRate) const
    {
        const auto microseconds = (double)std::llround ((double)rampLengthSeconds * 1.0e6);
        return (int)std::floor (microseconds * sampleRate / 1.0e6);
    }

    // Starts a ramp of the full length from the current value towards the new
    // target; a value equal to the target leaves a running ramp alone, and an
    // unprepared ramp jumps.
    void setTarget (FloatType value) noexcept { smoothedValue.setTargetValue (value); }

    bool isSmoothing() const noexcept { return smoothedValue.isSmoothing(); }

    // Any thread: asks the owner to set current value and target to value with
    // no ramp. A later request replaces an earlier one not yet carried out.
    void requestSnap (FloatType value) noexcept
    {
        snapValue.store (value);
        snapPending.store (true);
    }

    // Owner thread: carries out a pending snap request. The flag is exchanged only when seen raised: a plain load
    // is far cheaper than the locked exchange on every read, and a request it misses is taken at the next one.
    void applyPendingSnap() noexcept
    {
        if (snapPending.load() && snapPending.exchange (false))
            smoothedValue.setCurrentAndTargetValue (snapValue.load());
    }

    // Writes the next numSamples ramp values into channel 0, copies them to the
    // other channels and returns the block over all channels from sample 0.
    juce::dsp::AudioBlock<FloatType> fillBlock (size_t numSamples) noexcept
    {
        const auto numChannels = buffer.getNumChannels();
        jassert (numSamples <= (size_t)buffer.getNumSamples());
        const auto length = juce::jmin ((int)numSamples, buffer.getNumSamples());
        auto* const* channels = buffer.getArrayOfWritePointers();

        if (numChannels == 0)
            return { channels, 0, 0 };

        fillInto (channels[0], length);
        for (int ch = 1; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (channels[ch], channels[0], length);

        return { channels, (size_t)numChannels, (size_t)length };
    }

    // Writes the next numSamples ramp values into the caller's own channel, as fillBlock writes its channel 0,
    // leaving this buffer alone: for a reader that keeps the values elsewhere and would only copy them.
    void fillInto (FloatType* destination, int numSamples) noexcept
    {
        if (smoothedValue.isSmoothing())
        {
            for (int i = 0; i < numSamples; ++i)
                destination[i] = smoothedValue.getNextValue();
        }
        else
        {
            juce::FloatVectorOperations::fill (destination, smoothedValue.getTargetValue(), numSamples);
        }
    }

    // The block fillBlock would return for numSamples, over the buffer as it stands: for a reader that writes every
    // value itself and moves the ramp on with advance.
    juce::dsp::AudioBlock<FloatType> getBlock (size_t numSamples) noexcept
    {
        jassert (numSamples <= (size_t)buffer.getNumSamples());
        const auto length = juce::jmin (numSamples, (size_t)buffer.getNumSamples());
        const auto numChannels = (size_t)buffer.getNumChannels();
        return { buffer.getArrayOfWritePointers(), numChannels, numChannels > 0 ? length : 0 };
    }

    // Moves the ramp on by numSamples exactly as fillBlock does, writing nothing.
    void advance (size_t numSamples) noexcept
    {
        for (size_t i = 0; i < numSamples && smoothedValue.isSmoothing(); ++i)
            smoothedValue.getNextValue();
    }

    // Writes the first of the next numSamples (at least 1) ramp values into sample 0 of every channel, moves the
    // ramp on by numSamples and returns the block over that one sample: fillBlock's first sample, for readers that
    // show a block by its start.
    juce::dsp::AudioBlock<FloatType> fillFirst (size_t numSamples) noexcept
    {
        auto block = getBlock (1);
        if (block.getNumSamples() == 0)
            return block;

        const auto first = smoothedValue.isSmoothing() ? smoothedValue.getNextValue() : smoothedValue.getTargetValue();
        jassert (numSamples <= (size_t)buffer.getNumSamples());
        advance (juce::jlimit ((size_t)1, (size_t)buffer.getNumSamples(), numSamples) - 1);

        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            block.getChannelPointer (ch)[0] = first;

        return block;
    }

    float rampLengthSeconds = 0.02f;
    juce::SmoothedValue<FloatType, juce::ValueSmoothingTypes::Linear> smoothedValue{ FloatType (0) };
    juce::AudioBuffer<FloatType> buffer;

private:
    std::atomic<FloatType> snapValue{ FloatType (0) };
    std::atomic<bool> snapPending{ false };
};
} // namespace afw::dsp
