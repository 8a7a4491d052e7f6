// The OpenGL thread renders frames while the message thread re-renders the background image, resizes the component
// and hands over parameters, and an audio thread publishes the engine's blob record: no data race, no frame lost.
#include "BlobWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

TEST (BlobRenderComponentConcurrency, BackgroundsReRenderedWhileFramesRender)
{
    // Mesa's software rasteriser hands work to threads of its own and synchronises them in code the sanitizer cannot
    // see; rasterising on the OpenGL thread itself keeps its reports to our threads. (Read when the first context of
    // the process is made: the sanitizer runs this suite in a process of its own.)
    setenv ("LP_NUM_THREADS", "0", 1);

    BlobWindow window (96);
    auto& blob = window.getBlob();
    ASSERT_TRUE (tf::pumpUntil ([&] { return blob.hasRenderer(); }, BlobWindow::glTimeoutMs));

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            while (running)
                window.processBlocks (1);
        });

    // While each frame renders, the message thread keeps re-rendering the images, resizing and handing over records.
    int change = 0;
    for (int round = 0; round < 6; ++round)
    {
        blob.requestFrameCapture();
        EXPECT_TRUE (tf::pumpUntil (
            [&]
            {
                ++change;
                {
                    const juce::ScopedLock lock (blob.getImagesLock());
                    const auto size = 96 + 8 * (change % 2);
                    window.getBackgroundImage() = juce::Image (juce::Image::ARGB, size, size, true);
                    juce::Graphics (window.getBackgroundImage()).fillAll (juce::Colour (0xff102030u + (juce::uint32)change));
                }
                // Now and then (a resize repaints, and JUCE then renders under the message-manager lock).
                if (change % 50 == 0)
                {
                    blob.setBounds (0, 0, 96 - 4 * (change % 100 == 0), 96);
                    window.getProcessor().getBlobPublisher().setBlurRectangle ({ (float)(change % 40), 0, 40, 30 });
                    blob.timerCallback();
                }
                return blob.getCapturedFrame().isValid();
            }, BlobWindow::glTimeoutMs))
            << round;
    }

    running = false;
    audio.join();
}
