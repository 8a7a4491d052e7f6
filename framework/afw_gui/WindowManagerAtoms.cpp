// JUCE's X11 declarations (Xlib's own among them) are seen only here; this file is built without the precompiled
// header, which holds JUCE's headers without them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "afw_gui/WindowManagerAtoms.h"

void WindowManagerAtoms::ensureExist()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();
    if (display == nullptr || windowSystem->getAtoms().protocols != None)
        return;

    using juce::XWindowSystemUtilities::Atoms;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // The atoms JUCE 7 reads only if they exist, and keeps (Atoms' constructor). Those it looks up at each use it
    // does without when they are missing.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        Atoms::getCreating (display, name);

    // JUCE keeps what it found when it opened the display; the one way to have it look again is to give it the
    // lookup anew. The window system itself is not const, only the reference to its atoms is.
    const_cast<Atoms&> (windowSystem->getAtoms()) = Atoms (display);
#endif
}
