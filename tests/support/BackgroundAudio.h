#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace tf
{
// A host's audio thread: from construction to destruction it feeds the prepared processor stereo blocks of noise, one
// every millisecond or so, and watches the output.
class BackgroundAudio
{
public:
    BackgroundAudio (juce::AudioProcessor& processorToFeed, int blockSizeToUse)
        : processor (processorToFeed)
        , blockSize (blockSizeToUse)
        , thread ([this] { run(); })
    {
    }

    ~BackgroundAudio()
    {
        stop = true;
        thread.join();
    }

    int getBlocks() const noexcept { return blocks; }
    // Whether every output sample so far was finite.
    bool isClean() const noexcept { return clean; }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (5);
        while (!stop)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                if (!std::isfinite (buffer.getMagnitude (channel, 0, blockSize)))
                    clean = false;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    juce::AudioProcessor& processor;
    const int blockSize;
    std::atomic<bool> stop{ false }, clean{ true };
    std::atomic<int> blocks{ 0 };
    // Last: it starts once everything it reads exists.
    std::thread thread;
};
} // namespace tf
