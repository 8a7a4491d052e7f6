#pragma once

#include <juce_events/juce_events.h>

namespace afw::gui
{
// On X11 the OpenGL thread talks to the X server over the editor's own display connection. When one of its calls
// (making the context current, swapping buffers) waits for a reply, Xlib reads whatever the server sent meanwhile,
// pointer and key events included, into its queue. The socket is then empty, so the message thread, which waits for
// the socket to become readable, does not hear of them: a click would wait in that queue until some later event
// arrived, or act where the pointer has gone by then. This hands such events to the message thread at once.
class QueuedWindowEvents : private juce::AsyncUpdater
{
public:
    ~QueuedWindowEvents() override;

    // The thread that made the X calls, after them: asks the message thread to dispatch the events Xlib holds.
    void check();

private:
    void handleAsyncUpdate() override;
};
} // namespace afw::gui
