#pragma once

#include "afw_dsp/BufferFifo.h"
#include "afw_dsp/RMSAverager.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <functional>
#include <memory>

// A waveform display's feed. The display component itself belongs to the editor; the engine
// owns the data sources and pushes to them from the audio thread.
template<typename SampleType>
class GenericVisualiser
{
public:
    // Turns the audio pushed to it into the 50 ms moving average of its absolute level and
    // queues that, one value per sample, for a display to drain. The audio thread is the only
    // producer, the display's timer the only consumer.
    class DataSource
    {
    public:
        static constexpr float displayFloorDb = -100.0f;
        static constexpr float displayMinDb = -72.0f;
        static constexpr float displayMaxDb = 6.0f;
        static constexpr int minimumCapacity = 16384;

        // Room for two of the largest blocks, and never less than about a third of a second.
        static int capacityFor (int maximumBlockSize) noexcept
        {
            return 2 * maximumBlockSize > minimumCapacity ? 2 * maximumBlockSize : minimumCapacity;
        }

        // Message thread, with no block being pushed. Queued values are lost.
        void prepare (const juce::dsp::ProcessSpec& newSpec, int capacity)
        {
            spec = newSpec;
            spec.numChannels = 1;
            levelAverager.prepare (spec);
            scratch.setSize (1, capacity);
            displayFifo = std::make_unique<afw::dsp::BufferFifo<SampleType>> (1, capacity);
            prepared = true;
        }

        bool isPrepared() const noexcept { return prepared; }
        double getSampleRate() const noexcept { return spec.sampleRate; }

        // Audio thread. Takes the per-sample maximum over the channels, averages its absolute
        // value over 50 ms and queues the result; a block the queue cannot take whole is
        // dropped whole. Allocates nothing, takes no lock.
        void pushSamples (const juce::dsp::AudioBlock<const SampleType>& block) noexcept
        {
            const auto numSamples = (int)block.getNumSamples();

            if (!prepared || numSamples == 0 || block.getNumChannels() == 0 || numSamples > scratch.getNumSamples())
                return;

            auto* values = scratch.getWritePointer (0);
            juce::FloatVectorOperations::copy (values, block.getChannelPointer (0), numSamples);

            for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
                juce::FloatVectorOperations::max (values, values, block.getChannelPointer (ch), numSamples);

            // The window keeps running while nobody drains the queue, so that a display that
            // opens later starts from the true level; the averages of a block that is dropped
            // are never worked out.
            juce::dsp::AudioBlock<SampleType> averaged (scratch, 0);
            averaged = averaged.getSubBlock (0, (size_t)numSamples);

            if (displayFifo->getFreeSpace() >= numSamples)
            {
                levelAverager.process (averaged);
                displayFifo->pushSamples (juce::dsp::AudioBlock<const SampleType> (averaged));
            }
            else
            {
                levelAverager.advance (averaged);
            }
        }

        // Display side.
        int getNumReady() const noexcept { return prepared ? displayFifo->getNumReady() : 0; }
        int readSamples (juce::dsp::AudioBlock<SampleType>& destination) noexcept
        {
            return prepared ? displayFifo->readSamples (destination) : 0;
        }

        // Display side: the position of a level in the display, from -1 (bottom) to 1 (top),
        // through the display range in decibels when one is in use, then the display transform.
        float toDisplayValue (float level) const
        {
            float proportion;

            if (useDisplayRange)
            {
                const auto db = level > 0.0f ? juce::jmax (displayFloorDb, 20.0f * std::log10 (level)) : displayFloorDb;
                proportion = displayRange.convertTo0to1 (displayRange.snapToLegalValue (db));
            }
            else
            {
                proportion = displayRange.convertTo0to1 (displayRange.snapToLegalValue (level));
            }

            auto value = 2.0f * proportion - 1.0f;

            if (displayFunction)
                displayFunction (value);

            return value;
        }

        // Display side, message thread only: the level history the waveform view draws, one column per entry, each
        // the peak of its samples as a display value (-1 to 1). It lives here so it outlasts an editor.
        static constexpr int initialColumns = 1024;

        // Keeps the first entries up to the new count (new ones at the floor) and a write position inside them.
        void resizeHistory (int numColumns)
        {
            numColumns = juce::jmax (1, numColumns);
            if (levels.size() > numColumns)
                levels.removeLast (levels.size() - numColumns);
            while (levels.size() < numColumns)
                levels.add (floorColumn());
            if (writeIndex.load() >= numColumns)
                writeIndex.store (0);
        }

        void setSamplesPerColumn (int newSamplesPerColumn) noexcept
        {
            samplesPerColumn = juce::jmax (1, newSamplesPerColumn);
        }
        int getSamplesPerColumn() const noexcept { return samplesPerColumn; }

        // Folds one drained sample into the column being collected. A finished column's raw peak is converted when
        // the next one finishes, so the newest entry holds the raw range of the column just ended.
        void consumeSample (float x)
        {
            if (--samplesLeft > 0)
            {
                currentRange = { juce::jmin (currentRange.getStart(), x),
                                 juce::jmax (currentRange.getEnd(), x, currentRange.getStart()) };
                return;
            }

            auto& finished = levels.getReference (writeIndex.load());
            const auto value = toDisplayValue (finished.getEnd());
            finished = { juce::jmin (finished.getStart(), value), value };

            auto next = writeIndex.load() + 1;
            if (next >= levels.size())
                next = 0;
            writeIndex.store (next);
            samplesLeft.store (samplesPerColumn);

            levels.set (next, currentRange);
            currentRange = { x, x };
        }

        const juce::Array<juce::Range<float>>& getLevels() const noexcept { return levels; }
        int getWriteIndex() const noexcept { return writeIndex.load(); }

        void setDisplayRange (juce::NormalisableRange<float> newRange)
        {
            displayRange = std::move (newRange);
            useDisplayRange = true;
        }

        void setDisplayFunction (std::function<void (float&)> newFunction)
        {
            displayFunction = std::move (newFunction);
        }

        // -72 to +6 dB, spread so that the quiet end still shows: -72..-48 dB fill the first
        // sixth, -48..-24 dB up to the middle, -24..+6 dB the upper half.
        static juce::NormalisableRange<float> createDecibelDisplayRange()
        {
            return { displayMinDb, displayMaxDb, [] (float, float, float) { return 0.0f; },
                     [] (float, float, float v)
                     {
                         if (v < -48.0f)
                             return (v + 72.0f) / 24.0f / 6.0f;
                         if (v < -24.0f)
                             return (v + 48.0f) / 24.0f / 3.0f + 1.0f / 6.0f;
                         return (v + 24.0f) / 30.0f * 0.5f + 0.5f;
                     },
                     [] (float, float, float v) { return juce::jlimit (displayMinDb, displayMaxDb, v); } };
        }

        // Shows the bit reduction: the displayed value is quantised to 2^(8 - 5 sqrt (amount))
        // steps per unit, from 256 at no reduction to 8 at full reduction.
        static std::function<void (float&)> createCrushDisplayFunction (const std::atomic<float>& crushAmount)
        {
            return [&crushAmount] (float& x)
            {
                const auto amount = (double)juce::jlimit (0.0f, 1.0f, crushAmount.load (std::memory_order_relaxed));
                const auto steps = std::pow (2.0, 8.0 - 5.0 * std::sqrt (amount));
                x = (float)(std::floor ((double)x * steps) / steps);
            };
        }

    private:
        // An empty column shows as no level at all, not as the middle of the display.
        static juce::Range<float> floorColumn() noexcept { return { -1.0f, -1.0f }; }

        static juce::Array<juce::Range<float>> initialLevels()
        {
            juce::Array<juce::Range<float>> initial;
            initial.insertMultiple (0, floorColumn(), initialColumns);
            return initial;
        }

        juce::Array<juce::Range<float>> levels = initialLevels();
        juce::Range<float> currentRange;
        std::atomic<int> writeIndex{ 0 }, samplesLeft{ 0 };
        int samplesPerColumn = 1;

        std::function<void (float&)> displayFunction;
        std::atomic<bool> prepared{ false };
        juce::NormalisableRange<float> displayRange{ 0.0f, 1.0f };
        bool useDisplayRange = false;
        juce::dsp::ProcessSpec spec{ 0.0, 0, 1 };
        afw::dsp::RMSAverager<SampleType> levelAverager;
        juce::AudioBuffer<SampleType> scratch;
        std::unique_ptr<afw::dsp::BufferFifo<SampleType>> displayFifo;
    };
};
