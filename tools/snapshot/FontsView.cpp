// A sample of every embedded typeface and every configured font.
#include "SnapshotView.h"

#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/Fonts.h"

namespace
{
// Draws one row per font into a single image, with the font's name on the left in a fixed small
// label font and the same sample text on the right in the font itself. The typefaces are given a
// height here so they can be compared, while the configured fonts keep the size their getter
// returns. Rows follow the order of the table, and the image grows with it.
juce::Image renderFonts (const SnapshotOptions& options)
{
    const std::pair<const char*, juce::Font> fonts[] = {
        { "Inter Medium", getInterMedium().withHeight (16.0f) },
        { "Inter SemiBold", getInterSemiBold().withHeight (16.0f) },
        { "Inter Bold", getInterBold().withHeight (16.0f) },
        { "Inter Bold Italic", getInterBoldItalic().withHeight (16.0f) },
        { "Nexa Bold", getNexaBold().withHeight (16.0f) },
        { "Nexa Regular", getNexaRegular().withHeight (16.0f) },
        { "Almoni", getAlmoni().withHeight (22.0f) },
        { "getLabelsFont", getLabelsFont() },
        { "getLabelsMButtonsFont", getLabelsMButtonsFont() },
        { "getLabelsBoldFont", getLabelsBoldFont() },
        { "getPresetLabelsSmall", getPresetLabelsSmall() },
        { "getH1Font", getH1Font() },
    };
    const auto scale = options.scale;
    const auto rowHeight = 30.0f;
    // Twelve rows of 30 plus 5 above and 5 below make 370 units. The width is 160 up to the
    // sample, 450 for it and 10 at the right edge.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (620.0f * scale),
                       juce::roundToInt (rowHeight * (float)std::size (fonts) * scale + 10.0f * scale), true);
    juce::Graphics g (image);
    g.fillAll (colors::white);
    g.addTransform (juce::AffineTransform::scale (scale));
    float y = 5.0f;
    for (const auto& [name, font] : fonts)
    {
        g.setColour (colors::charcoal);
        g.setFont (getLabelsFont().withHeight (11.0f));
        g.drawText (name, juce::Rectangle<float> (10.0f, y, 150.0f, rowHeight), juce::Justification::centredLeft);
        g.setColour (colors::mainControl);
        g.setFont (font);
        g.drawText ("Drive 0.75 dB  Ladder Hz 1234567890", juce::Rectangle<float> (160.0f, y, 450.0f, rowHeight),
                    juce::Justification::centredLeft);
        y += rowHeight;
    }
    return image;
}

const SnapshotView fontsView ("fonts", renderFonts);
} // namespace
