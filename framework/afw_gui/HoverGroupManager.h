#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace afw::gui
{
// Makes several components one hover area: every member gets the same "Hovered" value, true while the mouse is over
// or dragging any member or within 12 pixels of a visible one, and the owner hears that value through
// onHoverChanged. It is worked out at every mouse event of the application, so a member shown on hover is there for
// a press that follows the move at once, and ten times a second besides, for the owner's own conditions. Members are
// watched through safe pointers, so a member deleted before the group simply stops counting.
class HoverGroupManager : public juce::Timer, private juce::MouseListener
{
public:
    // Starts polling at once; an owner starting the timer again changes nothing.
    HoverGroupManager();
    ~HoverGroupManager() override;

    // Appends a member (null is allowed and skipped); there is no removal.
    void addComponent (juce::Component* component);

    bool isOver() const;
    void timerCallback() override;
    // Works the value out and hands it to the members and the owner.
    void update();

    std::function<void (bool)> onHoverChanged;
    bool enabled = true;
    bool wasOver = false;
    std::vector<juce::Component::SafePointer<juce::Component>> components;

    static constexpr int margin = 12;
    static constexpr int pollingHz = 10;

private:
    void mouseMove (const juce::MouseEvent&) override { update(); }
    void mouseEnter (const juce::MouseEvent&) override { update(); }
    void mouseExit (const juce::MouseEvent&) override { update(); }
    void mouseDrag (const juce::MouseEvent&) override { update(); }
    void mouseUp (const juce::MouseEvent&) override { update(); }

    JUCE_DECLARE_NON_COPYABLE (HoverGroupManager)
};
} // namespace afw::gui
