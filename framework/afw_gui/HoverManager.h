#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
// Keeps the "Hovered" and "DragHovered" properties of the components it listens to in step with the mouse, so the
// look-and-feel draws hover states from properties instead of per-widget subclasses. Acts on the event's own
// component (a nested child when attached with its children). Detach it before it is destroyed.
class HoverManager : public juce::MouseListener
{
public:
    HoverManager() = default;
    ~HoverManager() override = default;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // Writes the property and repaints only when it changes; an absent property reads as false.
    static void setHover (juce::Component* component, bool hovered);
    static void setDragHover (juce::Component* component, bool dragHovered);

private:
    JUCE_DECLARE_NON_COPYABLE (HoverManager)
};
} // namespace afw::gui
