#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PointComponent;

// What a path point's component reports to the surface it sits on.
class DrawingSurfaceInterface
{
public:
    virtual ~DrawingSurfaceInterface() = default;

    virtual void pointClicked (const juce::MouseEvent& event, PointComponent* point) = 0;
    virtual void pointMoved (const juce::MouseEvent& event, PointComponent* point) = 0;
    virtual void pointDoubleClicked (const juce::MouseEvent& event, PointComponent* point) = 0;
};
