#pragma once

#include <juce_graphics/juce_graphics.h>

namespace afw::gui::colors
{
// The framework's own palette.
extern const juce::Colour beige;
extern const juce::Colour pink;
extern const juce::Colour green;
extern const juce::Colour blue;
extern const juce::Colour yellow;
extern const juce::Colour orange; // a softened orange: 0xffeea243 at 80 % saturation
} // namespace afw::gui::colors
