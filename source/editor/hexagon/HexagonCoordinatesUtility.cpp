/*
 * Places a centred square in the component and maps points between its pixels and a space where
 * half the square's side is 1. setSize has to run before the conversions and again after a resize,
 * since they read the square or the transforms it stores.
 */
#include "HexagonCoordinatesUtility.h"

void HexagonCoordinatesUtility::setSize (const juce::Rectangle<int>& bounds)
{
    // The side follows the width alone: 400 x 300 gives a square of 280 at (60, 10) with its
    // centre at (200, 150), so pixel (340, 150) becomes (1, 0).
    const auto side = (int)((float)bounds.getWidth() * 0.7f);
    square = { bounds.getX() + (bounds.getWidth() - side) / 2, bounds.getY() + (bounds.getHeight() - side) / 2, side,
               side };
    fromNorm = juce::AffineTransform::scale ((float)side * 0.5f)
                   .translated ((float)(square.getX() + side / 2), (float)(square.getY() + side / 2));
    toNorm = fromNorm.inverted();
}

void HexagonCoordinatesUtility::scalePositionToNorm (juce::Point<float>& position) const
{
    position.applyTransform (toNorm);
}

void HexagonCoordinatesUtility::scalePositionFromNorm (juce::Point<float>& position) const
{
    position.applyTransform (fromNorm);
}

void HexagonCoordinatesUtility::scalePositionToNormOld (juce::Point<float>& position) const
{
    // An empty square (before the first layout) has no scale: leave the point where it is rather than divide by 0.
    if (square.isEmpty())
        return;
    position = { (position.x - (float)(square.getX() + square.getWidth() / 2)) / ((float)square.getWidth() * 0.5f),
                 (position.y - (float)(square.getY() + square.getHeight() / 2)) / ((float)square.getHeight() * 0.5f) };
}

void HexagonCoordinatesUtility::scalePositionFromNormOld (juce::Point<float>& position) const
{
    // Nothing is divided here, but the guard matches the inverse: before layout both directions
    // leave the point unchanged.
    if (square.isEmpty())
        return;
    position = { (float)(square.getX() + square.getWidth() / 2) + (float)square.getWidth() * 0.5f * position.x,
                 (float)(square.getY() + square.getHeight() / 2) + (float)square.getHeight() * 0.5f * position.y };
}
