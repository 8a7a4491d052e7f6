// The editor's drawing in a real window: nothing is drawn from a few tenths of a second after the window can no longer
// be seen, and drawing comes back at once when it can. Mesa's software OpenGL under Xvfb.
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

TEST (EditorDrawing, AtRestFromThreeTenthsOfASecondAfterTheWindowGoesOutOfSight)
{
    EditorHarness harness;
    auto editor = harness.open();
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& blob = editor->getContent().blob;
    ASSERT_TRUE (tf::pumpUntil ([&] { return blob.hasRenderer(); }, glTimeoutMs));

    struct Hiding
    {
        const char* how;
        std::function<void()> hide, show;
    };
    const auto window = [&] { return editor->getPeer()->getNativeHandle(); };
    const Hiding hidings[] = {
        { "the window hidden", [&] { editor->setVisible (false); }, [&] { editor->setVisible (true); } },
        { "the window minimised by the window manager", [&] { ASSERT_TRUE (tf::setWindowMinimised (window(), true)); },
          [&] { ASSERT_TRUE (tf::setWindowMinimised (window(), false)); } },
        // As a host hides its plug-in window: JUCE still takes the editor for showing.
        { "the window unmapped by the host", [&] { ASSERT_TRUE (tf::setWindowMapped (window(), false)); },
          [&] { ASSERT_TRUE (tf::setWindowMapped (window(), true)); } },
    };
    for (const auto& hiding : hidings)
    {
        SCOPED_TRACE (hiding.how);
        // Hidden while drawing.
        const auto drawn = blob.getBlobFrameCount();
        ASSERT_TRUE (tf::pumpUntil ([&] { return blob.getBlobFrameCount() > drawn + 2; }, glTimeoutMs));

        // Timed from the moment the window goes (JUCE's own hiding stops the context within the call): the frame on
        // its way then may still be drawn, nothing after 0.3 s.
        const auto hiddenAt = juce::Time::getMillisecondCounterHiRes();
        hiding.hide();
        ASSERT_TRUE (tf::pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() >= hiddenAt + 300.0; }));

        const auto framesHidden = blob.getBlobFrameCount();
        const tf::ProcessThreads before;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
        const tf::ProcessThreads after;
        EXPECT_LT (drawingCpuSeconds (before, after), 0.005);
        EXPECT_EQ (blob.getBlobFrameCount(), framesHidden);
        EXPECT_FALSE (blob.getOpenGLContext().isAttached());

        hiding.show();
        const auto shownAt = juce::Time::getMillisecondCounterHiRes();
        ASSERT_TRUE (tf::pumpUntil ([&] { return blob.getBlobFrameCount() > framesHidden; }, glTimeoutMs));
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - shownAt, 1000.0);
    }
}

// Two editors share JUCE's OpenGL thread. Either may close while the other draws and repaints its components (and
// so waits for the message thread's lock now and then): the close ends, and the other editor goes on drawing, alone
// again.
TEST (EditorDrawing, OneOfTwoEditorsClosesWhileTheOtherDraws)
{
    for (const auto closeFirst : { true, false })
    {
        SCOPED_TRACE (closeFirst ? "the first editor closes" : "the second editor closes");
        EditorHarness harness;
        std::unique_ptr<SolvaneAudioProcessorEditor> editors[] = { harness.open(), harness.open() };
        for (auto& editor : editors)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        for (auto& editor : editors)
        {
            auto& blob = editor->getContent().blob;
            ASSERT_TRUE (tf::pumpUntil ([&] { return blob.getBlobFrameCount() > 2; }, glTimeoutMs));
        }

        auto& closing = editors[closeFirst ? 0 : 1];
        auto& staying = editors[closeFirst ? 1 : 0];
        // The staying editor's components change all the time, so its frames keep asking for the lock.
        struct Repainter : juce::Timer
        {
            explicit Repainter (juce::Component& c) : component (c) { startTimer (1); }
            void timerCallback() override { component.repaint(); }
            juce::Component& component;
        } repainter (staying->getContent());
        // Frames of both under way.
        for (auto& editor : editors)
        {
            auto& blob = editor->getContent().blob;
            const auto before = blob.getBlobFrameCount();
            ASSERT_TRUE (tf::pumpUntil ([&] { return blob.getBlobFrameCount() > before; }, glTimeoutMs));
        }
        closing.reset();

        auto& blob = staying->getContent().blob;
        const auto frames = blob.getBlobFrameCount();
        EXPECT_TRUE (tf::pumpUntil ([&] { return blob.getBlobFrameCount() > frames + 2; }, glTimeoutMs));
    }
}
