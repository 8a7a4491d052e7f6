// Blob contexts of several windows share JUCE's one render thread: closing one must not disturb the others.
#include "BlobWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// A context closed right after it was created, while its first frame waits for the message thread: the render thread
// then switches to another window's context, which must not pass through the closed one (Mesa's software renderer
// crashed there when the closed context had been left current on the render thread).
TEST (BlobRenderComponentLifetime, ContextClosedAfterItsCreationLeavesTheOthersRendering)
{
    constexpr int size = 48;
    BlobWindow first (size);
    ASSERT_TRUE (tf::pumpUntil ([&] { return first.getBlob().hasRenderer(); }, BlobWindow::glTimeoutMs));
    ASSERT_TRUE (first.captureFrame().isValid());

    for (int round = 0; round < 2; ++round)
    {
        BlobWindow second (size);
        // The message thread hardly dispatches meanwhile, so the new context's first frame, which paints the
        // components under the message-manager lock, is still waiting for it when the context goes. (It dispatches
        // for a moment now and then while the context is being created, as the first window's frames, which come
        // first on the render thread, may be waiting for it too.)
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)BlobWindow::glTimeoutMs;
        for (int spin = 1; !second.getBlob().hasRenderer() && juce::Time::getMillisecondCounter() < end; ++spin)
        {
            if (spin % 50 == 0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        ASSERT_TRUE (second.getBlob().hasRenderer()) << round;
        // The first window's next frame paints its components too, so it waits for the message thread until the
        // closed context is gone.
        first.getBlob().repaint();
        second.detach();

        EXPECT_TRUE (first.captureFrame().isValid()) << round;
    }
}
