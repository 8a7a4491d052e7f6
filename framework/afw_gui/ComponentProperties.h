#pragma once

#include <juce_core/juce_core.h>

namespace afw::gui
{
// Names of component properties through which code tells the look-and-feel and the GUI classes how to draw or
// treat a widget: widgets carry properties instead of being subclassed per style. Names are case-sensitive.
extern const juce::String sToggleButtonTypeIdentifier;
extern const juce::String sSliderTypeIdentifier;
extern const juce::Identifier sButtonOnTextIdentifier;
extern const juce::Identifier sButtonOffTextIdentifier;
extern const juce::Identifier sButtonTypeIdentifier;
extern const juce::Identifier sOrientationIdentifier;
extern const juce::Identifier sEnabledIdentifier;
extern const juce::Identifier sGreyedOutValueIdentifier;
extern const juce::Identifier sHoveredIdentifier;
extern const juce::Identifier sFontIdentifier;
extern const juce::Identifier sSelectedTab;
extern const juce::Identifier sActionButtonIdentifier;
extern const juce::Identifier sBordersIdentifier;
extern const juce::Identifier sSliderGreyoutIdentifier;
extern const juce::Identifier sSliderGreyoutValueIdentifier;
extern const juce::Identifier sDualToggleIdentifier;
extern const juce::Identifier sHighlightedIdentifier;
extern const juce::Identifier sToggleButtonWithNameDisplayIdentifier;
extern const juce::Identifier sDisplayNameIdentifier;
extern const juce::Identifier sTextOnOffIdentifier;
extern const juce::Identifier sSlidingToggleIdentifier;
extern const juce::Identifier sTitleIdentifier;
extern const juce::Identifier sActiveIdentifier;
extern const juce::Identifier sModulatedIdentifier;
extern const juce::Identifier sDragHoveredIdentifier;
extern const juce::Identifier sShouldBeFilledIdentifier;
extern const juce::Identifier sShouldBeHighlightedIdentifier;
extern const juce::Identifier sShouldBeDisplayedIdentifier;
extern const juce::Identifier sShouldNotDisplayTrackIdentifier;
extern const juce::Identifier sDrawDigitsIdentifier;
extern const juce::Identifier sReversedIdentifier;
extern const juce::Identifier sTwoWaysIdentifier;
extern const juce::Identifier sTextRotarySliderIdentifier;
extern const juce::Identifier sDrawableIdentifier;
extern const juce::Identifier sAlternativeColorsIdentifier;
extern const juce::Identifier sNodeIdIdentifier;
extern const juce::Identifier sRotationIdentifier;
extern const juce::Identifier sScaleFactorIdentifier;
extern const juce::Identifier sFloatXIdentifier;
extern const juce::Identifier sFloatYIdentifier;
extern const juce::Identifier sFloatWidthIdentifier;
extern const juce::Identifier sFloatHeightIdentifier;
extern const juce::Identifier sMinIdentifier;
extern const juce::Identifier sMaxIdentifier;
extern const juce::Identifier sPlacementIdentifier;

// Level meters drawn on sliders: whether a slider shows its level meter or its modulation meter, and the level.
extern const juce::Identifier sMeterIdentifier;
extern const juce::Identifier sMeterValueIdentifier;
extern const juce::Identifier sModMeterIdentifier;
} // namespace afw::gui
