#include "engine/visual/Analyser.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using FloatAnalyser = Analyser<float>;
using Clock = std::chrono::steady_clock;

void push (FloatAnalyser& analyser, std::vector<float>& left, std::vector<float>& right, int blockSize)
{
    for (size_t start = 0; start < left.size(); start += (size_t)blockSize)
    {
        float* channels[] = { left.data() + start, right.data() + start };
        const auto length = juce::jmin ((size_t)blockSize, left.size() - start);
        analyser.pushData (juce::dsp::AudioBlock<const float> (channels, 2, length));
    }
}

// Waits until the thread has produced a spectrum and then stayed quiet for a while.
std::vector<float> settledSpectrum (FloatAnalyser& analyser)
{
    const auto deadline = Clock::now() + std::chrono::seconds (5);
    bool seen = false;
    auto lastNews = Clock::now();

    while (Clock::now() < deadline)
    {
        if (analyser.takeNewData())
        {
            seen = true;
            lastNews = Clock::now();
        }
        else if (seen && Clock::now() - lastNews > std::chrono::milliseconds (300))
        {
            break;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    EXPECT_TRUE (seen) << "no spectrum arrived";
    const juce::ScopedLock lock (analyser.getPathLock());
    const auto* bins = analyser.getAveragedSpectrum();
    return { bins, bins + FloatAnalyser::numBins };
}

size_t loudestBin (const std::vector<float>& spectrum)
{
    return (size_t)std::distance (spectrum.begin(), std::max_element (spectrum.begin(), spectrum.end()));
}

template<typename Predicate>
Clock::duration timeOf (Predicate&& action)
{
    const auto start = Clock::now();
    action();
    return Clock::now() - start;
}
} // namespace

TEST (Analyser, SinePeaksInItsBinOfTheAveragedSpectrum)
{
    FloatAnalyser analyser;
    analyser.prepare (48000.0);

    // Both channels carry half the level: the analyser sees their sum, a sine of amplitude 1.
    auto left = tf::sine (1000.0, 48000.0, 24000, 0.5f);
    auto right = left;
    push (analyser, left, right, 480);

    const auto spectrum = settledSpectrum (analyser);
    const auto peak = loudestBin (spectrum);
    EXPECT_EQ (peak, 85u) << "1 kHz lies at bin 85.3 of 4096 points at 48 kHz";

    // Four frames, each scaled by 1 / 8192, average to about the sine's amplitude (less the
    // Hann window's loss a third of a bin off centre).
    EXPECT_GT (spectrum[peak], 0.75f);
    EXPECT_LT (spectrum[peak], 1.05f);

    // The window keeps the leakage more than 40 dB down ten bins away (without it, about 30 dB).
    for (size_t bin = 0; bin < spectrum.size(); ++bin)
    {
        if (bin + 10 < peak || bin > peak + 10)
        {
            ASSERT_LT (spectrum[bin], 0.01f * spectrum[peak]) << "leak at bin " << bin;
        }
    }
}

TEST (Analyser, SilenceGivesAZeroSpectrum)
{
    FloatAnalyser analyser;
    analyser.prepare (48000.0);
    std::vector<float> left (20000, 0.0f), right (20000, 0.0f);
    push (analyser, left, right, 512);

    for (auto magnitude : settledSpectrum (analyser))
        ASSERT_EQ (magnitude, 0.0f);
}

// One frame and no more, as a host playing in real time queues it: the audio thread does not wake the analyser for
// it, the analyser finds it by itself within about a hop (43 ms at 48 kHz).
TEST (Analyser, AFrameQueuedInRealTimeIsFoundWithinAHop)
{
    FloatAnalyser analyser;
    analyser.prepare (48000.0);
    std::this_thread::sleep_for (std::chrono::milliseconds (20));

    auto left = tf::sine (1000.0, 48000.0, FloatAnalyser::getFftSize(), 0.5f);
    auto right = left;
    push (analyser, left, right, 512);

    const auto deadline = Clock::now() + std::chrono::milliseconds (400);
    auto found = false;
    while (!found && Clock::now() < deadline)
    {
        found = analyser.takeNewData();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    EXPECT_TRUE (found);
}

TEST (Analyser, ThreadRunsFromPrepareAndStopsWithinItsTimeOuts)
{
    auto analyser = std::make_unique<FloatAnalyser>();
    EXPECT_FALSE (analyser->isThreadRunning());
    EXPECT_EQ (analyser->getThreadName(), "fftAnalyser");

    analyser->prepare (44100.0);
    EXPECT_TRUE (analyser->isThreadRunning());

    // The thread waits at most 100 ms for audio, so it notices a stop request well inside it.
    EXPECT_LT (timeOf ([&] { analyser->release(); }), std::chrono::milliseconds (1000));
    EXPECT_FALSE (analyser->isThreadRunning());

    analyser->start();
    EXPECT_TRUE (analyser->isThreadRunning());

    // A new prepare restarts a running thread within its 500 ms time-out.
    EXPECT_LT (timeOf ([&] { analyser->prepare (48000.0); }), std::chrono::milliseconds (500));
    EXPECT_TRUE (analyser->isThreadRunning());

    EXPECT_LT (timeOf ([&] { analyser.reset(); }), std::chrono::milliseconds (1000));
}

TEST (Analyser, QueueHoldsOneSecondAtEachRate)
{
    struct Case
    {
        double rate;
        int size;
    };
    FloatAnalyser analyser;
    EXPECT_EQ (analyser.getFifoSize(), 48000);

    for (const auto& c : { Case{ 44100.0, 44100 }, Case{ 96000.0, 96000 }, Case{ 22050.7, 22050 } })
    {
        analyser.prepare (c.rate);
        EXPECT_EQ (analyser.getFifoSize(), c.size) << c.rate;
        EXPECT_EQ (analyser.getSampleRate(), (float)c.rate);
    }
}

// With the thread stopped, a block that does not fit is dropped whole: had a part of it been
// queued, its tone would show in the spectrum once the thread runs again.
TEST (Analyser, BlockThatDoesNotFitIsDroppedWhole)
{
    constexpr double rate = 8000.0;
    FloatAnalyser analyser;
    analyser.prepare (rate);
    analyser.release();

    auto kept = tf::sine (500.0, rate, 6000, 0.5f);
    auto keptRight = kept;
    push (analyser, kept, keptRight, 6000);

    auto dropped = tf::sine (2000.0, rate, 4096, 0.5f);
    auto droppedRight = dropped;
    push (analyser, dropped, droppedRight, 4096);

    analyser.start();
    const auto spectrum = settledSpectrum (analyser);

    EXPECT_EQ (loudestBin (spectrum), 256u) << "500 Hz at 8 kHz is bin 256";
    EXPECT_LT (spectrum[1024], 1.0e-4f * spectrum[256]) << "the dropped 2 kHz block must leave no trace";
}

TEST (Analyser, PushAllocatesNothing)
{
    FloatAnalyser analyser;
    analyser.prepare (48000.0);
    auto left = tf::sine (440.0, 48000.0, 512, 0.5f);
    auto right = left;
    float* channels[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (channels, 2, 512); // as the processor holds its block

    tf::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) // more than the queue holds, so drops are counted too
        analyser.pushData (block);
    EXPECT_EQ (counter.getCount(), 0);
}
