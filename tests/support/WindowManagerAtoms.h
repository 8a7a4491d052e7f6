#pragma once

namespace tf
{
// JUCE names some properties of its windows by atoms that it only looks up, once, when it opens the display: a
// window manager creates them, but a bare X server (Xvfb in tests) has none, and the first window JUCE puts on the
// desktop is refused with a fatal X error. Creates them on a connection of our own, kept open for the process, so
// tests can show components on the desktop. Call it before JUCE opens the display; without a display it does
// nothing.
void internWindowManagerAtoms();
} // namespace tf
