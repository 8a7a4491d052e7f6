/*
 * Looks up Xlib functions by name at run time and calls them over one shared connection, which the
 * first caller opens and later callers reuse. The preparation has to be the first call made here,
 * because it turns on Xlib's threading before that connection exists. A missing library, display
 * or needed function makes each public function return early. Minimising builds on mapping: it
 * writes the state, then hands over to the function that maps or unmaps.
 */
#include "support/HostDisplay.h"

#include <dlfcn.h>

#include <initializer_list>

namespace tf
{
namespace
{
// libX11 is loaded as JUCE loads it, at run time, so the tests need not link it.
void* xlib()
{
    // The static runs dlopen once and remembers a failure too. The handle is not closed, so
    // function pointers taken from it stay valid.
    static void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return library;
}

template<typename Function>
Function xlibFunction (const char* name)
{
    // The null check matters: glibc reads a null handle as RTLD_DEFAULT and would search the
    // libraries already loaded.
    return xlib() != nullptr ? reinterpret_cast<Function> (dlsym (xlib(), name)) : nullptr;
}

// A connection of our own, kept open for the process.
void* ownDisplay()
{
    using OpenDisplay = void* (*)(const char*);
    static void* display = []() -> void*
    {
        const auto openDisplay = xlibFunction<OpenDisplay> ("XOpenDisplay");
        // A null name makes Xlib use the DISPLAY environment variable. A failed opening is kept as
        // null and not tried again.
        return openDisplay != nullptr ? openDisplay (nullptr) : nullptr;
    }();
    return display;
}
} // namespace

void prepareDisplayAsAHostWould()
{
    using InternAtom = unsigned long (*) (void*, const char*, int);
    void* library = xlib();
    if (library == nullptr)
        return;

    using InitThreads = int (*)();
    if (const auto initThreads = reinterpret_cast<InitThreads> (dlsym (library, "XInitThreads")))
        initThreads();

    const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
    auto* display = ownDisplay();
    if (internAtom == nullptr || display == nullptr)
        return;

    // The last argument, 0, tells XInternAtom to create a name that does not exist yet; 1 would
    // only look it up.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                              "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                              "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL" })
        internAtom (display, name, 0);
}

bool setWindowMapped (void* window, bool mapped)
{
    using MapFunction = int (*) (void*, unsigned long);
    using Sync = int (*) (void*, int);
    const auto map = xlibFunction<MapFunction> (mapped ? "XMapWindow" : "XUnmapWindow");
    const auto sync = xlibFunction<Sync> ("XSync");
    auto* display = ownDisplay();
    if (map == nullptr || sync == nullptr || display == nullptr)
        return false;
    map (display, (unsigned long)window);
    // Xlib buffers requests. XSync sends them and waits until the server has handled them, and 0
    // keeps the queued events.
    sync (display, 0);
    return true;
}

bool setWindowMinimised (void* window, bool minimised)
{
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using ChangeProperty = int (*) (void*, unsigned long, unsigned long, unsigned long, int, int, const unsigned char*,
                                    int);
    const auto internAtom = xlibFunction<InternAtom> ("XInternAtom");
    const auto changeProperty = xlibFunction<ChangeProperty> ("XChangeProperty");
    auto* display = ownDisplay();
    if (internAtom == nullptr || changeProperty == nullptr || display == nullptr)
        return false;
    // ICCCM: the state (NormalState 1, IconicState 3) and the icon window (none), each a 32-bit item, which Xlib takes
    // as longs.
    const long state[] = { minimised ? 3 : 1, 0 };
    const auto wmState = internAtom (display, "WM_STATE", 0);
    constexpr int propModeReplace = 0;
    // Property and map request travel over the same connection, so the server sees the new state
    // before the window changes, and the XSync in setWindowMapped covers both.
    changeProperty (display, (unsigned long)window, wmState, wmState, 32, propModeReplace,
                    reinterpret_cast<const unsigned char*> (state), 2);
    return setWindowMapped (window, !minimised);
}
} // namespace tf
