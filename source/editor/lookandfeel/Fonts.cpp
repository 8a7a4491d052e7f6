/*
 * Turns font data compiled into the binary into juce::Font values and hands out copies. The plain
 * getters each pass one Face to embeddedFont, which indexes a vector built on the first call. The
 * configured getters start from such a copy and set point height and kerning on it, so a change of
 * size in one place cannot reach another.
 */
#include "editor/lookandfeel/Fonts.h"

#include "BinaryData.h"

#include <vector>

namespace
{
// The values double as indices into the resources array below, so both lists must keep the same
// order; count stays last to give their length.
enum class Face
{
    interMedium,
    interSemiBold,
    interBold,
    interBoldItalic,
    nexaBold,
    nexaRegular,
    almoni,
    count
};

// The one getter behind all the faces: the typefaces are made together, once, on the first call (a function-local
// static: thread-safe, and nothing is built before an editor asks for a font), and kept until the module unloads.
juce::Font embeddedFont (Face face)
{
    static const auto fonts = []
    {
        const std::pair<const char*, int> resources[] = {
            { BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize },
            { BinaryData::InterSemiBold_ttf, BinaryData::InterSemiBold_ttfSize },
            { BinaryData::InterBold_ttf, BinaryData::InterBold_ttfSize },
            { BinaryData::InterBoldItalic_ttf, BinaryData::InterBoldItalic_ttfSize },
            { BinaryData::Nexa_Bold_otf, BinaryData::Nexa_Bold_otfSize },
            { BinaryData::NexaRegular_ttf, BinaryData::NexaRegular_ttfSize },
            { BinaryData::almonidlaaa400_ttf, BinaryData::almonidlaaa400_ttfSize },
        };
        // Catches a face added to only one of the two lists. It compares lengths only: two swapped
        // rows would still compile and give each face the other's typeface.
        static_assert (std::size (resources) == (size_t)Face::count);
        std::vector<juce::Font> made;
        for (const auto& [data, size] : resources)
            made.emplace_back (juce::Typeface::createSystemTypefaceFor (data, (size_t)size));
        return made;
    }();
    // Returned by value, so the stored font keeps its original height and kerning.
    return fonts[(size_t)face];
}

juce::Font configured (juce::Font font, float pointHeight, float kerning)
{
    // Kerning is a proportion of the font's height: 0.02 widens each letter gap by 2% of it.
    return font.withPointHeight (pointHeight).withExtraKerningFactor (kerning);
}
} // namespace

juce::Font getInterMedium()
{
    return embeddedFont (Face::interMedium);
}
juce::Font getInterSemiBold()
{
    return embeddedFont (Face::interSemiBold);
}
juce::Font getInterBold()
{
    return embeddedFont (Face::interBold);
}
juce::Font getInterBoldItalic()
{
    return embeddedFont (Face::interBoldItalic);
}
juce::Font getNexaBold()
{
    return embeddedFont (Face::nexaBold);
}
juce::Font getNexaRegular()
{
    return embeddedFont (Face::nexaRegular);
}
juce::Font getAlmoni()
{
    return embeddedFont (Face::almoni);
}

juce::Font getLabelsFont()
{
    return configured (getInterMedium(), 13.0f, 0.02f);
}
juce::Font getLabelsMButtonsFont()
{
    return configured (getInterSemiBold(), 13.0f, 0.02f);
}
juce::Font getLabelsBoldFont()
{
    return configured (getInterBold(), 13.0f, 0.02f);
}
juce::Font getPresetLabelsSmall()
{
    return configured (getInterSemiBold(), 9.0f, 0.06f);
}
juce::Font getH1Font()
{
    return configured (getNexaBold(), 16.0f, 0.03f);
}
