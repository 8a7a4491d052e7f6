#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
// A button that is on while held and goes off at its release, unless Shift was held at the press: then it stays on
// until the next plain press and release. Clicking does not toggle it by itself.
template<typename ButtonType>
class MomentaryButton : public ButtonType
{
public:
    using ButtonType::ButtonType;

    void mouseDown (const juce::MouseEvent& event) override
    {
        latched = event.mods.isShiftDown();
        ButtonType::mouseDown (event);
        if (!this->getToggleState())
            this->setToggleState (true, juce::sendNotification);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        // A latched release reports nothing and keeps the button on.
        if (latched)
            return;

        ButtonType::mouseUp (event);
        if (this->getToggleState())
            this->setToggleState (false, juce::sendNotification);
    }

    // Starts set, so a release without a press does nothing.
    bool latched = true;
};
} // namespace afw::gui
