#include "editor/shell/EditorBoundsConstrainer.h"

void EditorBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                           const juce::Rectangle<int>& limits, bool isStretchingTop,
                                           bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const auto heightKept = !isStretchingTop && !isStretchingBottom && getFixedAspectRatio() > 0.0 &&
                            bounds.getHeight() == previousBounds.getHeight() &&
                            bounds.getHeight() >= getMinimumHeight() && bounds.getHeight() <= getMaximumHeight();

    if (!heightKept)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                       isStretchingLeft, isStretchingBottom, isStretchingRight);
        return;
    }

    // Truncated, as the editor sizes itself from its scale: the width it asked for comes back unchanged.
    const auto width = (int)(bounds.getHeight() * getFixedAspectRatio());
    if (isStretchingLeft && !isStretchingRight)
        bounds.setLeft (bounds.getRight() - width);
    else
        bounds.setWidth (width);
}
