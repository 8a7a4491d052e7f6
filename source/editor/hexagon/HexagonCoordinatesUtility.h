#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Converts between hexagon-component pixels and normalised hexagon space: origin at the centre of the hexagon's
// square, x right and y down, +-1 at half the square's side. The square is 0.7 of the component's width, centred,
// so the component's edges lie at +-1 / 0.7. Shared by the views that draw or send positions.
class HexagonCoordinatesUtility
{
public:
    // Rebuilds the square and both transforms from the hexagon component's local bounds.
    void setSize (const juce::Rectangle<int>& bounds);

    juce::Rectangle<int> getSolvaneBounds() const { return square; }

    // Through the transforms.
    void scalePositionToNorm (juce::Point<float>& position) const;
    void scalePositionFromNorm (juce::Point<float>& position) const;
    // The same mappings computed directly from the square; the engine's cursor goes this way.
    void scalePositionToNormOld (juce::Point<float>& position) const;
    void scalePositionFromNormOld (juce::Point<float>& position) const;

    juce::AffineTransform getToNorm() const { return toNorm; }
    juce::AffineTransform getFromNorm() const { return fromNorm; }

private:
    juce::Rectangle<int> square;
    juce::AffineTransform toNorm, fromNorm;
};
