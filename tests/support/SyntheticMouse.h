#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tf
{
// Mouse events made by hand, for driving components' handlers headless: `at` is in the component's coordinates,
// `downAt` where the button went down.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> at,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    bool dragged = false, juce::Point<float> downAt = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, downAt, now, 1, dragged);
}

// Presses at `from`, drags to `to` in a few steps and releases there, calling the component's handlers directly.
inline void dragComponent (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    const auto button = juce::ModifierKeys::leftButtonModifier;
    component.mouseDown (mouseEvent (component, from, button, false, from));
    for (int step = 1; step <= 4; ++step)
        component.mouseDrag (mouseEvent (component, from + (to - from) * (float)step / 4.0f, button, true, from));
    component.mouseUp (mouseEvent (component, to, {}, true, from));
}

// Moves and presses the pointer of a window on screen through its peer, so every listener, hover group and drag
// container sees what a user's pointer would make.
struct PeerMouse
{
    explicit PeerMouse (juce::Component& windowToUse)
        : window (windowToUse)
    {
    }

    void send (juce::Component& target, juce::Point<int> local, juce::ModifierKeys mods)
    {
        auto* peer = window.getPeer();
        jassert (peer != nullptr);
        if (peer == nullptr)
            return;
        const auto inWindow = window.getLocalPoint (&target, local).toFloat();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    // Puts the display's own pointer in the screen's bottom-right corner, away from the windows tests show, before
    // they show. A window mapped under that pointer hears of it (when a child window of the window maps, say) and
    // the pointer a test drives would jump there.
    static void parkDisplayPointer()
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            juce::Desktop::setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (1, 1));
            // A round trip, so the move is done before any window shows.
            juce::Desktop::getMousePosition();
        }
    }

    // Waits until a window just shown has heard of the display's own pointer, when that lies inside it: the window
    // system tells a window mapped under the pointer, late on a loaded machine, and that news must not overtake the
    // pointer a test drives. (A small display leaves no place outside a large window to park the pointer.)
    static bool waitForDisplayPointer (juce::Component& window)
    {
        if (!window.getScreenBounds().contains (juce::Desktop::getMousePosition()))
            return true;
        return pumpUntil ([&window] { return window.isMouseOver (true); });
    }

    void moveTo (juce::Component& target) { send (target, target.getLocalBounds().getCentre(), {}); }
    void moveTo (juce::Component& target, juce::Point<int> local) { send (target, local, {}); }

    // Presses and releases a button (right or left) on target's centre. The peer hands the events on at once; what
    // their handlers post is the test's to wait for.
    void click (juce::Component& target, juce::ModifierKeys button)
    {
        const auto centre = target.getLocalBounds().getCentre();
        send (target, centre, {});
        send (target, centre, button);
        send (target, centre, {});
    }

    // Presses on from's centre, drags in steps to to's centre and releases there.
    void drag (juce::Component& from, juce::Component& to)
    {
        const auto left = juce::ModifierKeys::leftButtonModifier;
        const auto start = window.getLocalPoint (&from, from.getLocalBounds().getCentre());
        const auto end = window.getLocalPoint (&to, to.getLocalBounds().getCentre());
        send (window, start, {});
        send (window, start, left);
        for (int step = 1; step <= 8; ++step)
            send (window, start + (end - start) * step / 8, left);
        send (window, end, {});
    }

    juce::Component& window;
};
} // namespace tf
