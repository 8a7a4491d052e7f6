#pragma once

#include "editor/lookandfeel/DoraviriLookAndFeel.h"

// The look of the drawn path's segment menu: a white card with a soft shadow, items with a mouse icon.
class DrawPopUpMenuLnF : public DoraviriLookAndFeel
{
public:
    using DoraviriLookAndFeel::DoraviriLookAndFeel;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                             const juce::PopupMenu::Options& options) override;
    void drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item& item,
                                       const juce::PopupMenu::Options& options) override;
    int getPopupMenuBorderSize() override { return 20; }
    void drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) override {}
};
