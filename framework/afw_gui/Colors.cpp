/*
 * Defines the palette as opaque colours: each string is hexadecimal ARGB, so the leading ff is
 * full alpha and the next six digits are RGB.
 */
#include "afw_gui/Colors.h"

namespace afw::gui::colors
{
const juce::Colour beige = juce::Colour::fromString ("0xffe4e1d6");
const juce::Colour pink = juce::Colour::fromString ("0xffdbc2cf");
const juce::Colour green = juce::Colour::fromString ("0xffcae7b9");
const juce::Colour blue = juce::Colour::fromString ("0xff3c7a89");
const juce::Colour yellow = juce::Colour::fromString ("0xfff3de8a");
const juce::Colour orange = juce::Colour::fromString ("0xffeea243").withMultipliedSaturation (0.8f);
} // namespace afw::gui::colors
