#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PathDrawingSurface;
class PointComponent;

// One way of editing the drawn path: receives the surface's gestures, its points' clicks and a 20 Hz tick, and
// chooses the pointer. Doing nothing is the default for every gesture.
class Tool
{
public:
    explicit Tool (PathDrawingSurface& owner)
        : surface (owner)
    {
    }
    virtual ~Tool() = default;

    virtual void pointClicked (const juce::MouseEvent&, PointComponent*) {}
    virtual void pointDoubleClicked (const juce::MouseEvent&, PointComponent*) {}
    virtual void mouseDown (const juce::MouseEvent&) {}
    virtual void mouseDrag (const juce::MouseEvent&) {}
    virtual void mouseMove (const juce::MouseEvent&) {}
    virtual void mouseDoubleClick (const juce::MouseEvent&) {}
    virtual void enable (bool) {}
    virtual void externalTimerCallback() {}
    virtual juce::MouseCursor getMouseCursor() { return juce::MouseCursor::NormalCursor; }

protected:
    PathDrawingSurface& surface;

    JUCE_DECLARE_NON_COPYABLE (Tool)
};
