// Run under ThreadSanitizer by the test script (suite name ends in Concurrency).

#include "ModulationTestSetup.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace modulation_test;

// Assignments, minima and maxima change on another thread while blocks are processed: every modulated value stays
// a finite value of the destination's range, every meter level a finite value of 0 .. 1, and the last assignment
// is the one in force once the writer has finished.
TEST (ModulationConcurrency, AssignmentChangesDuringProcessingKeepValuesInRange)
{
    Processor processor (ModulationSetup{ 1, 7, 2, false });
    processor.prepareToPlay (48000.0, 64);
    const auto& range = processor.section.sliders[destinations::cutoff].range;

    // The mirror's first ramp rises from 0, below the range; let it arrive before checking.
    for (int block = 0; block < 20; ++block)
    {
        processor.runBlock (64);
        processor.mirror.getModulated (destinations::cutoff, 64, 0);
    }

    std::atomic<bool> writerDone{ false };
    std::thread writer (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                processor.set ("assignationAssign0", static_cast<float> (i % 8));
                processor.set ("assignationMin0", static_cast<float> (i % 5) / 4.0f);
                processor.set ("assignationMax0", static_cast<float> (i % 3) / 2.0f);
            }
            processor.set ("assignationAssign0", 6.0f); // source 5: 0.5
            processor.set ("assignationMin0", 0.0f);
            processor.set ("assignationMax0", 1.0f);
            writerDone.store (true);
        });

    int failures = 0;
    const auto checkBlock = [&]
    {
        processor.runBlock (64);
        for (const auto value : channel0 (processor.mirror.getModulated (destinations::cutoff, 64, 0)))
            if (!std::isfinite (value) || value < range.start || value > range.end)
                ++failures;

        for (int d = 0; d < 2; ++d)
            if (const auto level = processor.meterLevel (d); !std::isfinite (level) || level < 0.0f || level > 1.0f)
                ++failures;
    };

    while (!writerDone.load())
        checkBlock();
    writer.join();
    checkBlock();

    EXPECT_EQ (failures, 0);
    EXPECT_NEAR (processor.mirror.getModulated (destinations::cutoff, 64, 0).getSample (0, 63),
                 range.convertFrom0to1 (0.5f), 0.01f);
}

// Slot destinations arrive as non-automatable values on the message thread while the audio thread reads them.
TEST (ModulationConcurrency, SlotDestinationsChangeOnTheMessageThreadDuringProcessing)
{
    Processor processor (ModulationSetup{ 2, 3, 2, false });
    processor.replaceMode = false;
    processor.prepareToPlay (48000.0, 64);
    auto nonAudio = processor.valueTreeState.state.getChildWithName ("NonAudioParameters");

    std::atomic<bool> stop{ false };
    std::atomic<int> failures{ 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            while (!stop.load())
            {
                processor.processBlock (buffer, midi);
                for (const auto slider : { destinations::cutoff, destinations::level })
                    for (const auto value : channel0 (processor.mirror.getModulated (slider, 64, 0)))
                        if (!std::isfinite (value))
                            ++failures;
            }
        });

    for (int i = 0; i < 200; ++i)
    {
        nonAudio.setProperty ("assignationAssign" + juce::String (i % 6), i % 4 - 1, nullptr);
        EXPECT_TRUE (tf::pumpPostedMessages());
    }

    stop.store (true);
    audio.join();
    EXPECT_EQ (failures.load(), 0);
}
