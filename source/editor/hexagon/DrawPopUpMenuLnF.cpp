/*
 * Paints a popup menu as a rounded white card with a shadow, and its items as text with an
 * optional icon on the left. The card is inset by 20 pixels, the same as the menu's border size,
 * which leaves the shadow room inside the window.
 */
#include "editor/hexagon/DrawPopUpMenuLnF.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DropShadow.h"
#include "editor/lookandfeel/Fonts.h"
#include "editor/lookandfeel/Icon.h"

namespace
{
constexpr int iconSize = 20, iconGap = 8;
const juce::Colour shadowColour = juce::Colour (138, 8, 54).withAlpha (0.2f);
} // namespace

void DrawPopUpMenuLnF::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                           const juce::PopupMenu::Options&)
{
    juce::Path card;
    // A 200 x 120 menu gets a 160 x 80 card; below 40 the size stops at 0 instead of turning
    // negative.
    card.addRoundedRectangle (20.0f, 20.0f, (float)juce::jmax (0, width - 40), (float)juce::jmax (0, height - 40),
                              12.0f);
    renderDropShadow (g, card, shadowColour, 14, { 0, 4 });
    g.setColour (juce::Colours::white);
    g.fillPath (card);
}

void DrawPopUpMenuLnF::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                     bool isHighlighted, const juce::PopupMenu::Item& item,
                                                     const juce::PopupMenu::Options&)
{
    auto box =
        juce::Rectangle<int> (area.getX() + 42, area.getY(), juce::jmax (0, area.getWidth() - 62), area.getHeight());
    const auto trim = juce::jmin (10, box.getHeight());
    // The item with ID 1 loses up to 10 pixels at its top, the others at their bottom, which moves
    // the centred text down or up by half of that.
    box = item.itemID == 1 ? box.withTrimmedTop (trim) : box.withTrimmedBottom (trim);

    const bool active = item.isTicked || isHighlighted;
    std::optional<Icon> icon;
    // Icons are matched by the item's exact text, so a renamed or translated item loses its icon.
    if (item.text == "Mouse On")
        icon = active ? Icon::magnetOnClickOrange : Icon::magnetOnClick;
    else if (item.text == "Mouse Off")
        icon = active ? Icon::magnetOffClickOrange : Icon::magnetOffClick;

    if (icon.has_value() && holder != nullptr)
    {
        if (auto* drawable = holder->get (*icon))
            drawable->drawWithin (g, box.withWidth (iconSize).withSizeKeepingCentre (iconSize, iconSize).toFloat(),
                                  juce::RectanglePlacement::stretchToFit, 1.0f);
        // Taken even when the drawable is null, so the text keeps its place.
        box.removeFromLeft (juce::jmin (iconSize + iconGap, box.getWidth()));
    }

    g.setFont (getLabelsMButtonsFont());
    g.setColour (item.isTicked   ? colors::sidebarOrange
                 : isHighlighted ? colors::sidebarOrange.withAlpha (0.5f)
                                 : colors::mainControl);
    g.drawText (item.text, box, juce::Justification::centredLeft, false);
}
