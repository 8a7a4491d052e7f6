#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded typefaces. Each is created once, on first use, from the compiled-in font data and kept until the
// module unloads; every call returns a copy of the font, so callers may change height and kerning freely.
juce::Font getInterMedium();
juce::Font getInterSemiBold();
juce::Font getInterBold();
juce::Font getInterBoldItalic();
juce::Font getNexaBold();
juce::Font getNexaRegular();
juce::Font getAlmoni();

// The configured fonts (point heights and extra kerning).
juce::Font getLabelsFont();         // Inter Medium 13 pt, 0.02
juce::Font getLabelsMButtonsFont(); // Inter SemiBold 13 pt, 0.02
juce::Font getLabelsBoldFont();     // Inter Bold 13 pt, 0.02
juce::Font getPresetLabelsSmall();  // Inter SemiBold 9 pt, 0.06
juce::Font getH1Font();             // Nexa Bold 16 pt, 0.03
