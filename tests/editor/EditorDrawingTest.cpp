// The editor's drawing in a real window: nothing is drawn while the window cannot be seen, and drawing comes back
// at once when it can. Mesa's software OpenGL under Xvfb.
#include "EditorHarness.h"
#include "support/HostDisplay.h"
#include "support/MessageLoop.h"
#include "support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The threads that draw: JUCE's render thread (and the driver threads it starts) and Mesa's rasteriser threads.
double drawingCpuSeconds (const tf::ProcessThreads& before, const tf::ProcessThreads& after)
{
    return after.cpuSecondsSince (before, "OpenGL Renderer") + after.cpuSecondsSince (before, "llvmpipe");
}

// A generous bound for a busy machine; drawing on, the software renderer takes hundreds of milliseconds a second.
constexpr int glTimeoutMs = 60000;
} // namespace

TEST (EditorDrawing, NothingIsDrawnWhileTheWindowCannotBeSeen)
{
    EditorHarness harness;
    auto editor = harness.open();
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& blob = editor->getContent().blob;
    ASSERT_TRUE (tf::pumpUntil ([&] { return blob.hasRenderer(); }, glTimeoutMs));
    const auto first = blob.getBlobFrameCount();
    ASSERT_TRUE (tf::pumpUntil ([&] { return blob.getBlobFrameCount() > first + 2; }, glTimeoutMs));

    struct Hiding
    {
        const char* how;
        std::function<void()> hide, show;
    };
    const auto window = [&] { return editor->getPeer()->getNativeHandle(); };
    const Hiding hidings[] = {
        { "the window hidden", [&] { editor->setVisible (false); }, [&] { editor->setVisible (true); } },
        // As a host hides its plug-in window: JUCE still takes the editor for showing.
        { "the window unmapped by the host", [&] { ASSERT_TRUE (tf::setWindowMapped (window(), false)); },
          [&] { ASSERT_TRUE (tf::setWindowMapped (window(), true)); } },
    };
    for (const auto& hiding : hidings)
    {
        SCOPED_TRACE (hiding.how);
        hiding.hide();
        // The frame on its way when the window went is still drawn; then the context is let go.
        ASSERT_TRUE (tf::pumpUntil ([&] { return !blob.getOpenGLContext().isAttached(); }, glTimeoutMs));

        const auto framesHidden = blob.getBlobFrameCount();
        const tf::ProcessThreads before;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
        const tf::ProcessThreads after;
        EXPECT_LT (drawingCpuSeconds (before, after), 0.005);
        EXPECT_EQ (blob.getBlobFrameCount(), framesHidden);

        hiding.show();
        const auto shownAt = juce::Time::getMillisecondCounterHiRes();
        ASSERT_TRUE (tf::pumpUntil ([&] { return blob.getBlobFrameCount() > framesHidden; }, glTimeoutMs));
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - shownAt, 1000.0);
    }
}
