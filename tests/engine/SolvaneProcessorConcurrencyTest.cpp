#include "HexagonTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int blockSize = 256;

// Runs blocks on a thread of its own, as a host's audio thread would, until stopped; a paced thread rests a
// millisecond between blocks so other threads get their turn on a busy machine.
struct AudioThread
{
    explicit AudioThread (tf::HexagonTestProcessor& processorToRun, bool pacedToUse = false)
        : processor (processorToRun)
        , paced (pacedToUse)
        , thread ([this] { run(); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        keepRunning = false;
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        id = std::this_thread::get_id();
        started = true;

        while (keepRunning)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            ++blocks;

            if (paced)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    tf::HexagonTestProcessor& processor;
    const bool paced;
    std::atomic<bool> keepRunning{ true };
    std::atomic<bool> started{ false };
    std::atomic<int> blocks{ 0 };
    std::thread::id id;
    std::thread thread;
};

// The cursor alternates between a point on the magnet surface and one off it, each with equal coordinates: a
// snapshot must carry one block's position with that block's decision.
TEST (SolvaneProcessorConcurrency, MagnetSnapshotNeverMixesTwoBlocks)
{
    tf::HexagonTestProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    auto& engine = processor.solvane;

    AudioThread audio (processor);
    std::atomic<bool> writing{ true };
    std::thread cursor (
        [&]
        {
            for (int i = 0; writing; ++i)
            {
                const auto onSurface = i % 2 == 0;
                const auto coordinate = onSurface ? 0.01f * (float)(i % 100) : 2.0f + 0.01f * (float)(i % 100);
                engine.setMousePosition ({ coordinate, coordinate });
                engine.setMouseState (onSurface);
            }
        });

    while (audio.blocks == 0)
        std::this_thread::yield();

    int onSnapshots = 0, offSnapshots = 0, mixedSnapshots = 0;
    const auto end = juce::Time::getMillisecondCounter() + 300;
    while (juce::Time::getMillisecondCounter() < end)
    {
        const auto magnet = engine.getMagnetPosition();
        if (magnet.position.x != magnet.position.y ||
            magnet.on != (magnet.position.x <= SolvaneProcessor::magnetSurfaceLimit))
            ++mixedSnapshots;
        ++(magnet.on ? onSnapshots : offSnapshots);
    }

    writing = false;
    cursor.join();
    audio.stop();
    EXPECT_EQ (mixedSnapshots, 0);
    EXPECT_GT (audio.blocks.load(), 100);
    EXPECT_GT (onSnapshots, 0);
    EXPECT_GT (offSnapshots, 0);
}

// In Logic, in real time, the audio thread only stores the values; the 50 ms timer sends them, each in its own
// begin/change/end, while the blocks keep running.
TEST (SolvaneProcessorConcurrency, LogicPublicationComesOnlyFromTheTimerInClosedGestures)
{
    // Listeners are registered before the timer starts, as a host's wrapper does: JUCE reads its listener list
    // without a lock.
    tf::HostEventLog log;
    tf::HexagonTestProcessor processor (juce::PluginHostType::AppleLogic);
    processor.addListener (&log);
    processor.prepareToPlay (48000.0, blockSize);
    auto& engine = processor.solvane;
    ASSERT_TRUE (static_cast<juce::HighResolutionTimer&> (engine).isTimerRunning());
    engine.setMousePosition (tf::axisDirection (0));

    {
        AudioThread audio (processor, true);
        std::vector<tf::HostEventLog::Event> events;

        // A busy machine may start the thread late.
        while (audio.blocks == 0)
            std::this_thread::yield();

        // Three ticks at least, however busy the machine.
        const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
        while (events.size() < 3u * 6u * 3u && juce::Time::getMillisecondCounter() < giveUp)
        {
            juce::Thread::sleep (50);
            const auto more = log.take();
            events.insert (events.end(), more.begin(), more.end());
        }

        static_cast<juce::HighResolutionTimer&> (engine).stopTimer();
        audio.stop();
        const auto last = log.take();
        events.insert (events.end(), last.begin(), last.end());

        EXPECT_GT (audio.blocks.load(), 0);
        ASSERT_GE (events.size(), 3u * 6u * 3u);
        ASSERT_EQ (events.size() % 3u, 0u);

        for (size_t i = 0; i < events.size(); i += 3)
        {
            EXPECT_NE (events[i].thread, audio.id);
            EXPECT_EQ (events[i].kind, tf::HostEventLog::Kind::begin);
            EXPECT_EQ (events[i + 1].kind, tf::HostEventLog::Kind::change);
            EXPECT_EQ (events[i + 2].kind, tf::HostEventLog::Kind::end);
            EXPECT_EQ (events[i + 1].parameterIndex, events[i].parameterIndex);
            EXPECT_EQ (events[i + 2].parameterIndex, events[i].parameterIndex);
        }
    }

    // The last tick sent what the audio thread stored.
    engine.hiResTimerCallback();
    const auto events = log.take();
    ASSERT_EQ (events.size(), 18u);
    for (size_t axis = 0; axis < 6; ++axis)
        EXPECT_FLOAT_EQ (events[axis * 3 + 1].value, engine.channelValues[axis].load());

    processor.removeListener (&log);
}

// Views registered on the message thread while blocks run; destroying the engine stops a running timer first.
TEST (SolvaneProcessorConcurrency, RegistrationAndDestructionWhileRunning)
{
    auto processor = std::make_unique<tf::HexagonTestProcessor> (juce::PluginHostType::AppleLogic);
    processor->prepareToPlay (48000.0, blockSize);

    {
        AudioThread audio (*processor, true);
        for (int i = 0; i < 50; ++i)
        {
            processor->solvane.setDrawingSurface (std::make_shared<DrawingSurface>());
            processor->solvane.setTimelineSurface (std::make_shared<Timeline>());
            juce::Thread::sleep (2);
        }
    }

    processor.reset();
    SUCCEED();
}
} // namespace
