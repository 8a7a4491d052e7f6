/*
 * Lays out a row of borrowed buttons and paints the frames and title around them. addButton
 * registers a button, resized gives it a slot, and clicks or state changes trigger a repaint, in
 * which paint reads the toggle and hover states afresh. No selection is stored here, so the
 * buttons remain the single source of it.
 */
#include "editor/lookandfeel/MultiButton.h"

#include "afw_gui/ComponentProperties.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DoraviriLookAndFeel.h"

namespace
{
constexpr int titleReserve = 22;  // the buttons leave the bottom 21 pixels (and a 1-pixel top margin) free
constexpr float buttonIconSize = 20.0f; // icon box, centred in each button
constexpr float cornerSize = 18.0f;
} // namespace

MultiButton::MultiButton() = default;

// Buttons still alive would otherwise keep a listener pointer to a destroyed object; deleted ones
// read as null.
MultiButton::~MultiButton()
{
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeListener (this);
}

void MultiButton::addButton (juce::Button* button)
{
    buttons.emplace_back (button);
    addAndMakeVisible (button);
    button->addListener (this);
    repaint();
    // Called directly because adding a button changes the slot count but not this component's
    // size, which is what normally triggers a layout.
    resized();
    // The button may outlive this control, so the callback holds a safe pointer rather than this.
    button->onStateChange = [self = juce::Component::SafePointer<MultiButton> (this)]
    {
        if (self != nullptr)
            self->repaint();
    };
}

void MultiButton::buttonClicked (juce::Button*)
{
    repaint();
}

void MultiButton::resized()
{
    // Guards the division by the button count below.
    if (buttons.empty())
        return;
    // Rounds down: at width 100 with three buttons, 98 / 3 gives 32, so the slots start at 1, 33
    // and 65 and two pixels stay spare on the right.
    const auto slotWidth = (int)((float)juce::jmax (getWidth() - 2, 0) * (1.0f / (float)buttons.size()));
    const auto buttonHeight = juce::jmax (getHeight() - titleReserve, 0);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (auto* button = buttons[i].getComponent())
        {
            button->setBounds (1 + (int)i * slotWidth, 1, slotWidth, buttonHeight);
            button->getProperties().set (afw::gui::sFloatWidthIdentifier, (double)buttonIconSize);
            button->getProperties().set (afw::gui::sFloatHeightIdentifier, (double)buttonIconSize);
        }
    }
}

// Needs at least one button. It repeats the slot arithmetic of resized, so the two must change
// together for frames to fit their buttons.
juce::Path MultiButton::slotFrame (juce::Rectangle<int> area, size_t slot) const
{
    const auto slotWidth = (int)((float)area.getWidth() * (1.0f / (float)buttons.size()));
    const auto x = area.getX() + (int)slot * slotWidth;
    const auto width = juce::jmin (slotWidth, area.getRight() - x);
    const bool first = slot == 0, last = slot + 1 == buttons.size();
    juce::Path frame;
    // The flags round only the row's outer corners; a lone button is both first and last and gets
    // all four.
    frame.addRoundedRectangle ((float)x, (float)area.getY(), (float)width, (float)area.getHeight(), cornerSize,
                               cornerSize, first, last, first, last);
    return frame;
}

void MultiButton::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();

    // The hovered option's name wins over the selected one's; among several, the last in the row.
    juce::String title;
    for (auto& button : buttons)
        if (button != nullptr && button->getToggleState())
            title = button->getButtonText();
    for (auto& button : buttons)
        if (button != nullptr && button->isMouseOverOrDragging())
            title = button->getButtonText();
    DoraviriLookAndFeel::drawComponentTitleExternal (g, this, area, title, false);

    // An area 50 high loses 7, then 1 on each side, leaving 41; one 30 high loses 3 and ends at
    // 25.
    area = area.withTrimmedBottom (juce::jmin (area.getHeight(), area.getHeight() >= 44 ? 7 : 3)).reduced (1);

    // Selected frames last, so their orange lies over a neighbour's grey edge.
    for (const bool selectedPass : { false, true })
    {
        g.setColour (selectedPass ? colors::sidebarOrange : colors::greyLinesButtons);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] != nullptr && buttons[i]->getToggleState() == selectedPass)
                g.strokePath (slotFrame (area, i), juce::PathStrokeType (1.0f));
    }

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i] != nullptr && buttons[i]->isMouseOver (false))
        {
            const auto frame = slotFrame (area, i);
            g.setColour (colors::white);
            // The white goes underneath so that the translucent orange does not blend with the
            // edge already drawn there.
            g.strokePath (frame, juce::PathStrokeType (1.0f));
            g.setColour (colors::sidebarOrange.withAlpha (0.4f));
            g.strokePath (frame, juce::PathStrokeType (1.0f));
        }
    }
}
