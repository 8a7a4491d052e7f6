/*
 * Holds the single definitions of the colours that the editor's drawing code shares.
 */
#include "editor/lookandfeel/Colors.h"

namespace colors
{
const juce::Colour mainControl{ 0xff857a71 };
const juce::Colour sidebarOrange{ 0xffef6e6e };
const juce::Colour greyLinesButtons = juce::Colours::black.withAlpha (0.2f);
const juce::Colour greyLinesColor{ 0xff481b0e };
const juce::Colour sidebarAccent{ 0xff615e5c };
const juce::Colour white{ 0xfffffaf9 };
const juce::Colour lightGrey{ 0xfff0f0f0 };
const juce::Colour charcoal{ 0xff5c5c5c };
const juce::Colour otherOrange{ 0xffff7a00 };
const juce::Colour whitePresets{ 0xfffffdfc };
// Alpha 0x42 is 66 of 255, about 26 % opaque; the other hex values here are fully opaque.
const juce::Colour blobShadowColour{ 0x42a00038 };
} // namespace colors

namespace Stylesheet
{
const juce::Colour LABEL_COLOR{ 0xff696969 };
} // namespace Stylesheet
