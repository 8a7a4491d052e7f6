#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PathDrawingSurface;

// The frame around the drawn path: dragging an edge or corner scales the path about the opposite side, dragging
// inside moves it.
class ResizeRectangle : public juce::Component
{
public:
    explicit ResizeRectangle (PathDrawingSurface& owner);

    void resized() override;
    void applyNewBounds (const juce::Rectangle<int>& newBounds);

    // The frame's smallest size. A side of the path below it is left unscaled: a single point or a straight line
    // has no width or height to divide by, and a narrow path would jump to this size on the first drag.
    static constexpr int minimumSize = 20;

private:
    // The whole frame takes the mouse, not only its border.
    class ResizableBorder : public juce::ResizableBorderComponent
    {
    public:
        using juce::ResizableBorderComponent::ResizableBorderComponent;
        bool hitTest (int, int) override { return true; }
    };

    class ResizableRectanglePositioner : public juce::Component::Positioner
    {
    public:
        explicit ResizableRectanglePositioner (ResizeRectangle& owner);
        void applyNewBounds (const juce::Rectangle<int>& newBounds) override;

    private:
        ResizeRectangle& rectangle;
    };

    PathDrawingSurface& surface;
    juce::ComponentBoundsConstrainer limits;
    ResizableBorder border{ this, &limits };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeRectangle)
};
