#pragma once

// JUCE names the window-manager protocols of its windows, and reads their state, by atoms that it looks up when it
// opens its X display, and only if they exist: a window manager makes them. On an X server without one (a virtual
// display, a kiosk session) they do not exist, and JUCE's first window is refused with an X error; inside a plug-in,
// where JUCE installs no X error handler, Xlib's default handler then ends the host. A plug-in cannot come first:
// JUCE's VST3 wrapper opens the display as the host creates the plug-in.
class WindowManagerAtoms
{
public:
    // Where JUCE's display lacks them, makes the atoms on it and has JUCE look them up again, so windows made from
    // then on are accepted. Call it before the first window; message thread (or with its lock held). Does nothing
    // where they exist, without an X display, or on other systems.
    static void ensureExist();
};
