#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the effect page's handles and right clicks ask of the modulation assignment. Destinations are 0-based; an
// index outside the destinations does nothing.
class ModulationFlow
{
public:
    virtual ~ModulationFlow() = default;

    // The pointer entered (or left) the handle of a destination: its source's corner lights up (or rests).
    virtual void setHoverFlow (int destination, bool hovered) = 0;
    // A right click on a modulatable control opens the panel of the source driving it, if any.
    virtual void parameterRightClicked (int destination) = 0;
    // Starts dragging a handle, with a card showing name; a drag already running is left alone. Drops are taken
    // only inside this editor.
    virtual void startDraggingFlow (const juce::String& name, int destination, juce::Component* source) = 0;
};
