#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Turns the audio pushed to it into an averaged magnitude spectrum on a thread of its own.
// The audio thread only copies into a lock-free queue and wakes the thread; the display
// takes the spectrum under the path lock once the new-data flag says there is one.
template<typename SampleType>
class Analyser : public juce::Thread
{
public:
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2;
    static constexpr int numAveragedFrames = 4;
    static constexpr int defaultFifoSize = 48000;

    Analyser()
        : juce::Thread ("fftAnalyser")
        , fft (fftOrder)
        , window ((size_t)fftSize, juce::dsp::WindowingFunction<SampleType>::hann, true, 0)
        , fftBuffer (1, fftSize * 2)
        , averager (numAveragedFrames + 1, numBins)
        , inputFifo (defaultFifoSize)
        , inputBuffer (1, defaultFifoSize)
    {
        fftBuffer.clear();
        averager.clear();
        inputBuffer.clear();
    }

    ~Analyser() override { stopThread (1000); }

    // Message thread, with no block being pushed: makes the queue hold one second at the new
    // rate, then (re)starts the thread. Queued audio of the old rate is discarded.
    void prepare (double newSampleRate)
    {
        stopThread (500);
        sampleRate = (float)newSampleRate;
        const auto oneSecond = juce::jmax (1, (int)newSampleRate);
        inputBuffer.setSize (1, oneSecond);
        inputBuffer.clear();
        inputFifo.setTotalSize (oneSecond);
        startThread (juce::Thread::Priority::normal);
    }

    // For a display that shows the spectrum only while it is visible.
    void start() { startThread (juce::Thread::Priority::normal); }
    // The thread may be waiting for audio: wake it so that it sees the request to exit at once.
    void release()
    {
        signalThreadShouldExit();
        wakeUp.signal();
        stopThread (1000);
    }

    // Audio thread: queues the sum of the block's channels, or drops the whole block when the
    // queue cannot take all of it. Allocates nothing; the wake-up signal, once per frame, is its only lock.
    void pushData (const juce::dsp::AudioBlock<const SampleType>& block) noexcept
    {
        const auto numSamples = (int)block.getNumSamples();
        const auto numChannels = block.getNumChannels();

        if (numSamples == 0 || numChannels == 0 || inputFifo.getFreeSpace() < numSamples)
            return;

        {
            const auto scope = inputFifo.write (numSamples);
            sumChannelsInto (block, 0, scope.startIndex1, scope.blockSize1);
            sumChannelsInto (block, scope.blockSize1, scope.startIndex2, scope.blockSize2);
        }

        // The thread wakes itself once a hop when a frame is due, so in real time the audio thread makes no system
        // call (in a virtual machine a wake-up costs tens of microseconds). It is woken only when the queue is half
        // full: a host rendering faster than real time, where the thread then catches up in one go.
        if (inputFifo.getNumReady() >= juce::jmax (fftSize + hopSize, inputFifo.getTotalSize() / 2))
            wakeUp.signal();
    }

    // Display side: true once per new averaged spectrum.
    bool takeNewData() noexcept { return newData.exchange (false); }

    // Display side, under getPathLock(): numBins magnitudes, the mean of the last four frames.
    const SampleType* getAveragedSpectrum() const noexcept { return averager.getReadPointer (0); }
    const juce::CriticalSection& getPathLock() const noexcept { return pathLock; }

    float getSampleRate() const noexcept { return sampleRate; }
    static constexpr int getFftSize() noexcept { return fftSize; }
    int getFifoSize() const noexcept { return inputFifo.getTotalSize(); }

    void run() override
    {
        while (!threadShouldExit())
        {
            if (inputFifo.getNumReady() >= fftSize)
                analyseNextFrame();
            else
                wakeUp.wait (hopMilliseconds());
        }
    }

private:
    static constexpr int hopSize = fftSize / 2;

    // One hop of audio in real time, at most the 100 ms the thread ever waits.
    int hopMilliseconds() const noexcept
    {
        return sampleRate > 0.0f ? juce::jlimit (1, 100, (int)(1000.0f * (float)hopSize / sampleRate)) : 100;
    }

    void sumChannelsInto (const juce::dsp::AudioBlock<const SampleType>& block, int sourceStart, int fifoStart,
                          int count) noexcept
    {
        if (count <= 0)
            return;

        auto* destination = inputBuffer.getWritePointer (0, fifoStart);
        juce::FloatVectorOperations::copy (destination, block.getChannelPointer (0) + sourceStart, count);

        for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::add (destination, block.getChannelPointer (ch) + sourceStart, count);
    }

    void analyseNextFrame()
    {
        // The transform works in place over twice the frame length, so the upper half must be
        // cleared of the previous frame's results.
        fftBuffer.clear();
        auto* data = fftBuffer.getWritePointer (0);

        {
            int start1, size1, start2, size2;
            inputFifo.prepareToRead (fftSize, start1, size1, start2, size2);

            if (size1 > 0)
                juce::FloatVectorOperations::copy (data, inputBuffer.getReadPointer (0, start1), size1);
            if (size2 > 0)
                juce::FloatVectorOperations::copy (data + size1, inputBuffer.getReadPointer (0, start2), size2);

            // Consecutive frames overlap by half.
            inputFifo.finishedRead (hopSize);
        }

        window.multiplyWithWindowingTable (data, (size_t)fftSize);
        fft.performFrequencyOnlyForwardTransform (data);

        const juce::ScopedLock lock (pathLock);
        auto* average = averager.getWritePointer (0);
        auto* frame = averager.getWritePointer (averagerPosition);

        juce::FloatVectorOperations::subtract (average, frame, numBins);
        juce::FloatVectorOperations::multiply (frame, data, (SampleType)1 / (SampleType)(numBins * numAveragedFrames),
                                               numBins);
        juce::FloatVectorOperations::add (average, frame, numBins);

        averagerPosition = averagerPosition == numAveragedFrames ? 1 : averagerPosition + 1;
        newData.store (true);
    }

    juce::WaitableEvent wakeUp;
    juce::CriticalSection pathLock;
    float sampleRate = 0.0f;

    juce::dsp::FFT fft;
    juce::dsp::WindowingFunction<SampleType> window;
    juce::AudioBuffer<SampleType> fftBuffer;

    // Row 0 is the running average, rows 1 to 4 the last four frames.
    juce::AudioBuffer<SampleType> averager;
    int averagerPosition = 1;

    juce::AbstractFifo inputFifo;
    juce::AudioBuffer<SampleType> inputBuffer;
    std::atomic<bool> newData{ false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Analyser)
};
