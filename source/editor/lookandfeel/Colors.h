#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette. Icons are recoloured by replacing exact colours, so the artwork uses these values exactly;
// a colour used at some alpha keeps its red, green and blue (juce::Colour::withAlpha).
namespace colors
{
extern const juce::Colour mainControl;
extern const juce::Colour sidebarOrange;
extern const juce::Colour greyLinesButtons;
extern const juce::Colour greyLinesColor;
extern const juce::Colour sidebarAccent;
extern const juce::Colour white;
extern const juce::Colour lightGrey;
extern const juce::Colour charcoal;
extern const juce::Colour otherOrange;
extern const juce::Colour whitePresets;
extern const juce::Colour blobShadowColour;
} // namespace colors

namespace Stylesheet
{
extern const juce::Colour LABEL_COLOR;
} // namespace Stylesheet
