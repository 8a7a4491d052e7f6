#include "support/HostDisplay.h"

#include <dlfcn.h>

#include <initializer_list>

namespace tf
{
void prepareDisplayAsAHostWould()
{
    // libX11 is loaded as JUCE loads it, at run time, so the tests need not link it.
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);

    static void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;

    using InitThreads = int (*)();
    if (const auto initThreads = reinterpret_cast<InitThreads> (dlsym (library, "XInitThreads")))
        initThreads();

    const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    static void* display = openDisplay (nullptr);
    if (display == nullptr)
        return;

    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                              "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                              "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL" })
        internAtom (display, name, 0);
}
} // namespace tf
