/*
 * Pins the editor's shared constants and fonts to exact values. Colours are compared as packed
 * ARGB numbers and property identifiers as text. The font tests call the getters, look at the
 * typeface behind each returned juce::Font, and check that repeated calls share it and that the
 * configured fonts are built on those same faces.
 */
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"
#include "editor/lookandfeel/Fonts.h"

#include <gtest/gtest.h>

#include <functional>

TEST (Palette, ValuesAreExact)
{
    // The top byte is the alpha, so 0x33000000 is black at 51 / 255, or 20 percent, and not an
    // opaque colour.
    const std::pair<juce::Colour, juce::uint32> table[] = {
        { colors::mainControl, 0xff857a71 },   { colors::sidebarOrange, 0xffef6e6e },
        { colors::greyLinesButtons, 0x33000000 }, { colors::greyLinesColor, 0xff481b0e },
        { colors::sidebarAccent, 0xff615e5c }, { colors::white, 0xfffffaf9 },
        { colors::lightGrey, 0xfff0f0f0 },     { colors::charcoal, 0xff5c5c5c },
        { colors::otherOrange, 0xffff7a00 },   { colors::whitePresets, 0xfffffdfc },
        { colors::blobShadowColour, 0x42a00038 }, { Stylesheet::LABEL_COLOR, 0xff696969 },
    };
    for (const auto& [colour, argb] : table)
        EXPECT_EQ (colour.getARGB(), argb) << colour.toDisplayString (true);
}

TEST (EditorProperties, TextsAreExact)
{
    // Components carry these names as property keys. Code that writes a property and code that
    // reads it meet only through the text, so a changed spelling would separate them.
    const std::pair<juce::Identifier, const char*> table[] = {
        { sDrawableDefaultIdentifier, "DrawableDefault" },
        { sDrawableOnIdentifier, "DrawableOn" },
        { sDrawableHoverIdentifier, "DrawableHover" },
        { sDrawableOnHoverIdentifier, "DrawableOnHover" },
        { sDrawableDisabledIdentifier, "DrawableDisabled" },
        { sDrawableLeftDefaultIdentifier, "DrawableLeftDefault" },
        { sDrawableLeftOnIdentifier, "DrawableLeftOn" },
        { sDrawableRightDefaultIdentifier, "DrawableRightDefault" },
        { sDrawableRightOnIdentifier, "DrawableRightOn" },
        { sHexagonSliderIdentifier, "HexagonSlider" },
        { sCrossoverIdentifier, "Crossover" },
        { sLargeIdentifier, "Large" },
        { sModulationTextRotarySliderIdentifier, "ModulationTextRotarySlider" },
        { sPresetWindowToggleIdentifier, "PresetWindowToggle" },
    };
    for (const auto& [identifier, text] : table)
        EXPECT_EQ (identifier.toString(), juce::String (text));
}

TEST (Fonts, EveryFaceLoadsFromTheEmbeddedData)
{
    // The getters are stored rather than their fonts, so each face is asked for inside the loop.
    // The family expected is the one the typeface itself reports, which differs from the getter's
    // name for some rows.
    const std::pair<std::function<juce::Font()>, const char*> faces[] = {
        { getInterMedium, "Inter" },       { getInterSemiBold, "Inter" }, { getInterBold, "Inter" },
        { getInterBoldItalic, "Inter" },   { getNexaBold, "League Spartan" },
        { getNexaRegular, "League Spartan" }, { getAlmoni, "Inter Display" },
    };
    for (const auto& [getter, family] : faces)
    {
        const auto font = getter();
        auto typeface = font.getTypefacePtr();
        // An assertion and not an expectation, because the next line dereferences the typeface.
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), juce::String (family));
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f) << family; // juce::Font's default height

        // A typeface may load and still have no usable glyphs. Laying out twelve characters and
        // measuring their outlines shows that there are real shapes to draw.
        juce::Path digits;
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, "0123456789Ag", 0.0f, 0.0f);
        glyphs.createPath (digits);
        EXPECT_GT (digits.getBounds().getWidth(), 40.0f) << family;
    }
    // Each face is created once: every later call shares its typeface.
    EXPECT_EQ (getInterMedium().getTypefacePtr(), getInterMedium().getTypefacePtr());
    // These compare pointers, so two equal but separately created typefaces would fail.
    EXPECT_EQ (getNexaRegular().getTypefacePtr(), getNexaRegular().getTypefacePtr());
}

TEST (Fonts, ConfiguredFontsHaveTheirPointHeightAndKerning)
{
    const struct
    {
        juce::Font font;
        juce::Font face;
        float pointHeight;
        float kerning;
    } table[] = {
        { getLabelsFont(), getInterMedium(), 13.0f, 0.02f },
        { getLabelsMButtonsFont(), getInterSemiBold(), 13.0f, 0.02f },
        { getLabelsBoldFont(), getInterBold(), 13.0f, 0.02f },
        { getPresetLabelsSmall(), getInterSemiBold(), 9.0f, 0.06f },
        { getH1Font(), getNexaBold(), 16.0f, 0.03f },
    };
    for (const auto& row : table)
    {
        // The same typeface object is required, so a configured font may change size and kerning
        // but must not load a second copy of its face.
        EXPECT_EQ (row.font.getTypefacePtr(), row.face.getTypefacePtr());
        // Read in points, because juce::Font's plain height is a different measure and would not
        // equal the number in the table.
        EXPECT_NEAR (row.font.getHeightInPoints(), row.pointHeight, 1.0e-4f);
        EXPECT_FLOAT_EQ (row.font.getExtraKerningFactor(), row.kerning);
    }
    // juce::Font compares by its settings, so two calls have to give the same font but not the
    // same object.
    EXPECT_EQ (getLabelsFont(), getLabelsFont());
}
