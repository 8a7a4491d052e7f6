// A host of the built VST3 on an X server that no window manager ever ran on: it loads the plug-in through JUCE's
// VST3 hosting, opens its editor in a window and waits until the editor is drawn there.
//
//     tf_bare_display_host BUNDLE      (DISPLAY names a fresh server)
//
// Exit 0 once the editor shows. An X error on the plug-in's connection ends the process, as Xlib's default handler
// ends a host. The host's own JUCE windows, which also expect a window manager's atoms, stand in for a host that
// needs none: their errors are counted and let pass.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <set>

namespace
{
::Display* own = nullptr;
::Display* hostDisplay = nullptr;
int hostErrors = 0;

int onXError (::Display* display, XErrorEvent* error)
{
    if (display == hostDisplay)
    {
        ++hostErrors;
        return 0;
    }
    std::printf ("X error on the %s connection: code %d, request %d, resource %lu\n",
                 display == own ? "test host's own" : "plug-in's", (int)error->error_code, (int)error->request_code,
                 error->resourceid);
    std::fflush (stdout);
    std::_Exit (5);
}

bool atomExists (::Display* display, const char* name)
{
    return XInternAtom (display, name, True) != None;
}

// Distinct colours on screen where the window is: its black background alone, until the plug-in draws into it.
size_t coloursShown (::Display* display, ::Window window, int width, int height)
{
    int x = 0, y = 0;
    ::Window child = 0;
    const auto root = DefaultRootWindow (display);
    XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child);
    auto* image = XGetImage (display, root, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    std::set<unsigned long> colours;
    for (int py = 0; py < height; py += 4)
        for (int px = 0; px < width; px += 4)
            colours.insert (XGetPixel (image, px, py));
    XDestroyImage (image);
    return colours.size();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return 64;

    // As a host does before anything else: the plug-in's OpenGL render thread calls into Xlib beside the message
    // thread.
    XInitThreads();
    own = XOpenDisplay (nullptr);
    if (own == nullptr)
        return 2;
    for (const auto* name : { "WM_PROTOCOLS", "WM_STATE", "_NET_WM_WINDOW_TYPE" })
        if (atomExists (own, name))
        {
            std::printf ("the server is not bare: %s exists\n", name);
            return 2;
        }

    juce::ScopedJuceInitialiser_GUI gui;
    // The host's JUCE opens its display now, on the bare server.
    hostDisplay = juce::XWindowSystem::getInstance()->getDisplay();
    XSetErrorHandler (onXError);

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::String::fromUTF8 (argv[1]));
    juce::String message;
    auto instance = types.isEmpty() ? nullptr : format.createInstanceFromDescription (*types[0], 48000.0, 512, message);
    if (instance == nullptr)
    {
        std::printf ("the plug-in did not load: %s\n", message.toRawUTF8());
        return 3;
    }

    std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
    if (window == nullptr)
        return 3;
    window->addToDesktop (0);
    window->setVisible (true);

    const auto handle = (::Window) (juce::pointer_sized_uint)window->getPeer()->getNativeHandle();
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    size_t colours = 0;
    while ((colours = coloursShown (own, handle, window->getWidth(), window->getHeight())) < 16)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
        {
            std::printf ("the editor was not drawn: %d colours\n", (int)colours);
            return 4;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    std::printf ("the editor shows: %d colours in %d x %d; window-manager atoms now exist: %s; host errors let pass: "
                 "%d\n",
                 (int)colours, window->getWidth(), window->getHeight(), atomExists (own, "WM_PROTOCOLS") ? "yes" : "no",
                 hostErrors);

    window.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    instance.reset();
    XCloseDisplay (own);
    return 0;
}
