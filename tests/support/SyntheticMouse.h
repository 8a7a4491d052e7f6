#pragma once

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
} // namespace tf
