// The OpenGL thread renders frames while the message thread re-renders the background image, resizes the component
// and hands over parameters, and an audio thread publishes the engine's blob record: no data race, no frame lost.
#include "BlobWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (BlobRenderComponentConcurrency, BackgroundsReRenderedWhileFramesRender)
{
    BlobWindow window (96);
    auto& blob = window.getBlob();
    ASSERT_TRUE (BlobWindow::pumpUntil ([&] { return blob.hasRenderer(); }));

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            while (running)
                window.processBlocks (1);
        });

    for (int round = 0; round < 6; ++round)
    {
        {
            // As the editor re-renders its images after a resize.
            const juce::ScopedLock lock (blob.getImagesLock());
            const auto size = 96 + 8 * (round % 2);
            window.getBackgroundImage() = juce::Image (juce::Image::ARGB, size, size, true);
            juce::Graphics (window.getBackgroundImage()).fillAll (juce::Colour (0xff102030u + (juce::uint32)round));
        }
        blob.setBounds (0, 0, 96 - 4 * (round % 2), 96);
        window.getProcessor().getBlobPublisher().setBlurRectangle ({ 4.0f * (float)round, 0.0f, 40.0f, 30.0f });
        blob.timerCallback();
        EXPECT_TRUE (window.captureFrame().isValid()) << round;
    }

    running = false;
    audio.join();
}
