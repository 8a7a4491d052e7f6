/*
 * Looks artwork up by name in the embedded data and turns it into drawables or images, with an
 * empty result in place of a failed lookup. The remaining helpers recolour and place such
 * drawables.
 */
#include "editor/presets/PresetIcons.h"

#include "editor/lookandfeel/Colors.h"

#include "BinaryData.h"

namespace preseticons
{
std::unique_ptr<juce::Drawable> create (const char* resourceName)
{
    int size = 0;
    // Data that cannot be parsed gives a null drawable and falls through to the empty one, just
    // like an unknown name.
    if (const auto* data = BinaryData::getNamedResource (resourceName, size))
        if (auto drawable = juce::Drawable::createFromImageData (data, (size_t)size))
            return drawable;

    return std::make_unique<juce::DrawableComposite>();
}

std::unique_ptr<juce::Drawable> createOrangeCopy (const juce::Drawable& icon)
{
    auto copy = icon.createCopy();
    // Only parts in exactly mainControl change; other colours in the icon stay.
    copy->replaceColour (colors::mainControl, colors::sidebarOrange);
    return copy;
}

void drawCentred (juce::Graphics& g, const juce::Drawable& icon, juce::Rectangle<int> area)
{
    const auto bounds = icon.getDrawableBounds();
    const auto centre = area.getCentre().toFloat();
    // The shift is rounded to whole pixels: centring 8.5 on 16 would need 7.5 and becomes 8.
    icon.draw (g, 1.0f,
               juce::AffineTransform::translation (std::round (centre.x - bounds.getCentreX()),
                                                   std::round (centre.y - bounds.getCentreY())));
}

juce::Image image (const char* resourceName)
{
    int size = 0;
    // The cache lets rows that ask for the same picture share its pixels instead of decoding it
    // again.
    if (const auto* data = BinaryData::getNamedResource (resourceName, size))
        return juce::ImageCache::getFromMemory (data, size);
    return {};
}
} // namespace preseticons
