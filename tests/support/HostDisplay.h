#pragma once

namespace tf
{
// Prepares the X display as a host application would, before JUCE opens it:
// - Xlib's thread support comes first, since editors' OpenGL render threads call into Xlib beside the message
//   thread. JUCE turns it on only in its own standalone applications; a host application does it itself.
// - JUCE names some properties of its windows by atoms that it only looks up, once, when it opens the display: a
//   window manager creates them, but a bare X server (Xvfb in tests) has none, and the first window JUCE puts on the
//   desktop is refused with a fatal X error. They are created on a connection of our own, kept open for the process.
//   The product's editor makes the ones it needs itself (WindowManagerAtoms); windows tests make without it need them
//   too.
// Without a display it does nothing.
void prepareDisplayAsAHostWould();

// Maps or unmaps an X window (a peer's native handle) behind JUCE's back, as a host does when it hides or shows the
// window it put an editor in. False without a display.
bool setWindowMapped (void* window, bool mapped);

// Minimises or restores a window as a window manager does: it records the state in the window's WM_STATE property
// (Iconic or Normal), which JUCE reads, and unmaps or maps the window. False without a display.
bool setWindowMinimised (void* window, bool minimised);
} // namespace tf
