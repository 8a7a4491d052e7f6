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

    // A size offered by a parent that lays the editor out across its width, which the editor does not take while
    // keeping the size it has, changes nothing the parent hears of: JUCE's standalone window would stay at a window
    // manager's late size, narrower than the open page. Such a parent, if it still does not hold the editor
    // `windowManagerAnswerMs` later, is sized to the editor, as it is when the editor changes size; twice at most
    // for one size offered again and again, which a window manager insists on.
    void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

    static constexpr int windowManagerAnswerMs = 250;

private:
    juce::Rectangle<int> offered;
    // The offer last answered by asking the parent again, and how often in a row since a size was last taken.
    juce::Rectangle<int> offerAskedAgain;
    int timesAsked = 0;
    bool askingAgain = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditorBoundsConstrainer)
};
