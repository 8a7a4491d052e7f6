// Every entry of the icon table at its own size, labelled with its index and resource: the place to check that an
// icon's states read as one family and that each recolouring shows.
#include "SnapshotView.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DrawableHolder.h"

namespace
{
juce::Image renderIcon (const juce::Drawable* drawable, float scale)
{
    if (drawable == nullptr)
        return juce::Image (juce::Image::ARGB, 1, 1, true);

    // Icons are drawn at their ink size; the margin and the grey ground make white ink and soft discs visible.
    const auto bounds = drawable->getDrawableBounds();
    const auto margin = 2.0f;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((bounds.getWidth() + 2 * margin) * scale)),
                       juce::jmax (1, juce::roundToInt ((bounds.getHeight() + 2 * margin) * scale)), true);
    juce::Graphics g (image);
    g.fillAll (colors::lightGrey);
    drawable->draw (g, 1.0f,
                    juce::AffineTransform::translation (margin - bounds.getX(), margin - bounds.getY())
                        .scaled (scale));
    return image;
}

juce::Image renderIcons (const SnapshotOptions& options)
{
    const DrawableHolder holder;
    juce::Array<std::pair<juce::String, juce::Image>> cells;
    for (int i = 0; i < holder.drawables.size(); ++i)
    {
        const auto* drawable = holder.drawables[i];
        const auto name = drawable != nullptr ? drawable->getName().upToLastOccurrenceOf ("_svg", false, false)
                                              : juce::String ("(unreadable)");
        cells.add ({ juce::String (i) + " " + name, renderIcon (drawable, options.scale) });
    }
    return SnapshotView::makeSheet (cells, 10, options.scale);
}

const SnapshotView iconsView ("icons", renderIcons);
} // namespace
