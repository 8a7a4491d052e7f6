// GoogleTest first: Xlib's macros (None, Bool) would break its declarations.
#include <gtest/gtest.h>

// Xlib's declarations: this file is built without the precompiled JUCE headers, which leave them out.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "afw_gui/QueuedWindowEvents.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <thread>

namespace
{
struct PressCounter : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        ++paints;
    }
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    std::atomic<int> presses{ 0 }, paints{ 0 };
};
} // namespace

// Another thread sharing the display connection (as the OpenGL thread does) waits for a reply and so reads a press
// off the socket into Xlib's queue, where the message thread, waiting on the socket, does not see it. Once that
// thread checks the queue, the message thread dispatches the press.
TEST (QueuedWindowEvents, APressAnotherThreadReadOffTheSocketReachesTheComponent)
{
    PressCounter window;
    window.setBounds (100, 100, 200, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_NE (window.getPeer(), nullptr);
    // Painted first: the server's answers to the painting wake the message thread, which would then dispatch the press
    // without the check.
    window.setOpaque (true);
    ASSERT_TRUE (tf::pumpUntil ([&] { return window.isShowing() && window.paints > 0; }));

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto handle = (::Window)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle();
    afw::gui::QueuedWindowEvents queued;

    std::thread otherThread (
        [&]
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            auto* x = juce::X11Symbols::getInstance();
            XEvent press{};
            press.xbutton.type = ButtonPress;
            press.xbutton.display = display;
            press.xbutton.window = handle;
            press.xbutton.button = Button1;
            press.xbutton.x = press.xbutton.y = 50;
            press.xbutton.same_screen = True;
            x->xSendEvent (display, handle, False, ButtonPressMask, &press);
            // A round trip: the server's answer comes after the press, so Xlib reads both, the press into its queue.
            x->xSync (display, False);
            ASSERT_GT (x->xEventsQueued (display, QueuedAlready), 0);
        });
    otherThread.join();

    // Dispatched by the message the check posts, before anything posted after it: not by some later X traffic that
    // wakes the message thread (the window's painting does so soon after).
    queued.check();
    ASSERT_TRUE (tf::pumpPostedMessages());
    EXPECT_GT (window.presses.load(), 0);
}
