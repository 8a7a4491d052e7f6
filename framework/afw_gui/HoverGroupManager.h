#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace afw::gui
{
// Makes several components one hover area: ten times a second every member gets the same "Hovered" value, true
// while the mouse is over or dragging any member or within 12 pixels of a visible one, and the owner hears that
// value through onHoverChanged on every tick. Members are watched through safe pointers, so a member deleted
// before the group simply stops counting.
class HoverGroupManager : public juce::Timer
{
public:
    // Starts polling at once; an owner starting the timer again changes nothing.
    HoverGroupManager();
    ~HoverGroupManager() override;

    // Appends a member (null is allowed and skipped); there is no removal.
    void addComponent (juce::Component* component);

    bool isOver() const;
    void timerCallback() override;

    std::function<void (bool)> onHoverChanged;
    bool enabled = true;
    bool wasOver = false;
    std::vector<juce::Component::SafePointer<juce::Component>> components;

    static constexpr int margin = 12;
    static constexpr int pollingHz = 10;

private:
    JUCE_DECLARE_NON_COPYABLE (HoverGroupManager)
};
} // namespace afw::gui
