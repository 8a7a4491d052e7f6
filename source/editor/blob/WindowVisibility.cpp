// Built with JUCE_GUI_BASICS_INCLUDE_XHEADERS, without the precompiled JUCE headers: JUCE then declares its X display
// connection and the Xlib entry points it has loaded.
#include "editor/blob/WindowVisibility.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Plugin
{
bool WindowVisibility::canBeSeen (const juce::Component& component)
{
    if (!component.isShowing())
        return false;
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;

#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return true;
    // Viewable: the window and all its ancestors are mapped. The window is the peer's own, alive while the peer is.
    XWindowAttributes attributes{};
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto window = (::Window) (juce::pointer_sized_uint)peer->getNativeHandle();
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) == 0)
        return true;
    return attributes.map_state == IsViewable;
#else
    return true;
#endif
}
} // namespace Plugin
