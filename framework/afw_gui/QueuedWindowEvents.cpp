#include "afw_gui/QueuedWindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
    // The X11 declarations of JUCE's window system (the display, its lock, the loaded Xlib functions).
    #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
    #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif
#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
::Display* editorDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
#endif
} // namespace

QueuedWindowEvents::~QueuedWindowEvents()
{
    cancelPendingUpdate();
}

void QueuedWindowEvents::check()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = editorDisplay();
    if (display == nullptr)
        return;

    int queued = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        // Only what Xlib already holds: no request, no read from the socket.
        queued = juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
    }
    if (queued > 0)
        triggerAsyncUpdate();
#endif
}

void QueuedWindowEvents::handleAsyncUpdate()
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE's own handler of the display's socket: it dispatches every event Xlib holds, as if the socket had woken it.
    if (auto* display = editorDisplay())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
            juce::X11Symbols::getInstance()->xConnectionNumber (display));
#endif
}
} // namespace afw::gui
