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

    // Whether the pointer, at a screen position, counts as over the group.
    bool isOver (juce::Point<int> screenPosition) const;
    bool isOver() const { return isOver (juce::Desktop::getMousePosition()); }
    void timerCallback() override;
    // Works the value out for a pointer at a screen position and hands it to the members and the owner.
    void update (juce::Point<int> screenPosition);

    std::function<void (bool)> onHoverChanged;
    bool enabled = true;
    bool wasOver = false;
    std::vector<juce::Component::SafePointer<juce::Component>> components;

    static constexpr int margin = 12;
    static constexpr int pollingHz = 10;

private:
    // Where the event happened, not where the pointer is now: events handled late (the message thread was busy) must
    // show what the user saw when making them.
    void mouseMove (const juce::MouseEvent& e) override { update (e.getScreenPosition()); }
    void mouseEnter (const juce::MouseEvent& e) override { update (e.getScreenPosition()); }
    void mouseExit (const juce::MouseEvent& e) override { update (e.getScreenPosition()); }
    void mouseDrag (const juce::MouseEvent& e) override { update (e.getScreenPosition()); }
    void mouseUp (const juce::MouseEvent& e) override { update (e.getScreenPosition()); }

    JUCE_DECLARE_NON_COPYABLE (HoverGroupManager)
};
} // namespace afw::gui
