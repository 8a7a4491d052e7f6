#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor window's constrainer: a fixed aspect ratio within size limits, where the height carries the scale.
// A size whose height is unchanged while no top or bottom edge is dragged keeps that height, and so the scale; the
// width follows the aspect ratio. Such a size is a page switch's width answered late by a window manager (a
// configure event of the size before), or a side edge dragged; read by the width, as the base class reads it, it
// would rescale the window to fit a width the page no longer has.
class EditorBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
};
