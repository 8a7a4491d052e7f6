/*
 * Paints three layers, back to front: the image at its own size, a radial shadow that fades to
 * transparent, and six thin lines around one centre. paint and getSpoke each work out the same
 * centred square, 0.7 of the width, so a change to that arithmetic must be made in both.
 */
#include "editor/blob/BackgroundComponent.h"

#include "editor/lookandfeel/Colors.h"

namespace Plugin
{
namespace
{
// Left, top, no resizing.
constexpr int topLeftUnscaled = 0x309;
constexpr float spokeAngle = 1.0471976f;
} // namespace

// Keeps a reference, not a copy: the image must outlive the component.
BackgroundComponent::BackgroundComponent (const juce::Image& backgroundImage) : background (backgroundImage)
{
}

juce::Rectangle<int> BackgroundComponent::getSpoke (juce::Rectangle<int> bounds) noexcept
{
    // At width 1000, m is 700, h 350 and t 35: the spoke starts 35 right of the square's middle
    // and runs 315 to its right edge.
    const int m = (int)((float)bounds.getWidth() * 0.7f);
    const int x0 = bounds.getX() + (bounds.getWidth() - m) / 2;
    const int y0 = bounds.getY() + (bounds.getHeight() - m) / 2;
    const int h = (int)((float)m * 0.5f);
    const int t = (int)((float)h * 0.1f);
    const int row = y0 + 160 + (std::max (m - 320, 0) - 1) / 2;
    return { x0 + m - h + t, row, h - t, 1 };
}

void BackgroundComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto x = (float)bounds.getX(), y = (float)bounds.getY();
    const auto w = (float)bounds.getWidth(), h = (float)bounds.getHeight();

    if (background.isValid())
        g.drawImageWithin (background, 0, 0, background.getWidth(), background.getHeight(),
                           juce::RectanglePlacement (topLeftUnscaled));

    const juce::Point<float> centre (x + w * 0.5f, y + std::max (h, 0.0f) * 0.5f + 34.0f);
    g.setGradientFill (juce::ColourGradient (colors::blobShadowColour, centre, juce::Colours::transparentBlack,
                                             centre.translated (0.0f, 0.34f * h), true));
    g.fillRect (bounds);

    const int m = (int)(w * 0.7f);
    const int x0 = bounds.getX() + (bounds.getWidth() - m) / 2;
    const int y0 = bounds.getY() + (bounds.getHeight() - m) / 2;
    const auto spokeCentre = juce::Point<float> ((float)(x0 + m / 2), (float)(y0 + m / 2));
    const auto spoke = getSpoke (bounds);
    for (int i = 0; i < 6; ++i)
    {
        // Transforms accumulate, so the same rectangle lands at 60, 120 and so on up to 360
        // degrees.
        g.addTransform (juce::AffineTransform::rotation (spokeAngle, spokeCentre.x, spokeCentre.y));
        g.setColour (colors::greyLinesColor.withAlpha (0.15f));
        g.fillRect (spoke);
    }
}
} // namespace Plugin
