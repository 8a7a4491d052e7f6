#include "editor/lookandfeel/Fonts.h"

#include "BinaryData.h"

namespace
{
// Function-local statics in the getters: a thread-safe one-time creation, and nothing is built before an editor
// asks for it.
juce::Typeface::Ptr makeTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
}

juce::Font configured (juce::Font font, float pointHeight, float kerning)
{
    return font.withPointHeight (pointHeight).withExtraKerningFactor (kerning);
}
} // namespace

juce::Font getInterMedium()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize);
    static const juce::Font font{ typeface };
    return font;
}

juce::Font getInterSemiBold()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BinaryData::InterSemiBold_ttf, BinaryData::InterSemiBold_ttfSize);
    static const juce::Font font{ typeface };
    return font;
}

juce::Font getInterBold()
{
    static const juce::Typeface::Ptr typeface = makeTypeface (BinaryData::InterBold_ttf, BinaryData::InterBold_ttfSize);
    static const juce::Font font{ typeface };
    return font;
}

juce::Font getInterBoldItalic()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BinaryData::InterBoldItalic_ttf, BinaryData::InterBoldItalic_ttfSize);
    static const juce::Font font{ typeface };
    return font;
}

juce::Font getNexaBold()
{
    static const juce::Typeface::Ptr typeface = makeTypeface (BinaryData::Nexa_Bold_otf, BinaryData::Nexa_Bold_otfSize);
    static const juce::Font font{ typeface };
    return font;
}

juce::Font getNexaRegular()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BinaryData::NexaRegular_ttf, BinaryData::NexaRegular_ttfSize);
    return juce::Font (typeface);
}

juce::Font getAlmoni()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BinaryData::almonidlaaa400_ttf, BinaryData::almonidlaaa400_ttfSize);
    static const juce::Font font{ typeface };
    return font;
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
