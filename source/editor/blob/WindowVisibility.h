#pragma once

namespace juce
{
class Component;
}

namespace Plugin
{
// Whether a component can be seen on screen: it is showing (visible up to a window that is not minimised) and, on X,
// that window is viewable. A host that hides its plug-in window, or unmaps the window the editor sits in, leaves
// JUCE's own view of the component unchanged; X's map state tells.
struct WindowVisibility
{
    // Message thread.
    static bool canBeSeen (const juce::Component& component);
};
} // namespace Plugin
