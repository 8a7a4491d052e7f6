#pragma once

#include <dlfcn.h>

namespace tf
{
// JUCE installs its forgiving X error handler only in a standalone application; in a test process Xlib's default
// handler would end the process on the first refused request (an X server without a window manager lacks atoms
// such as WM_PROTOCOLS that JUCE sets on every window). Installs a handler that ignores errors, as hosts do.
// Call once JUCE's desktop exists, which has loaded libX11.
inline void tolerateXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
    {
        if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
        dlclose (library);
    }
}
} // namespace tf
