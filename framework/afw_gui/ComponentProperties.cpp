/*
 * Defines the property names once, so that the code setting a property and the code reading it
 * share the same key. A mistyped literal would compile and simply miss the property, while a
 * mistyped constant does not compile. The constants are built during static initialisation, so
 * static objects in other source files should not rely on them in their own constructors.
 */
#include "afw_gui/ComponentProperties.h"

namespace afw::gui
{
// These two are plain strings, unlike the identifiers below, so using one as a property key
// converts it to an Identifier first.
const juce::String sToggleButtonTypeIdentifier{ "toggleButtonType" };
const juce::String sSliderTypeIdentifier{ "sliderType" };
// Both are written by setButtonTextOnAndOff and read by its two getters.
const juce::Identifier sButtonOnTextIdentifier{ "ButtonOnText" };
const juce::Identifier sButtonOffTextIdentifier{ "ButtonOffText" };
const juce::Identifier sButtonTypeIdentifier{ "ButtonType" };
const juce::Identifier sOrientationIdentifier{ "Orientation" };
const juce::Identifier sEnabledIdentifier{ "Enabled" };
// The text of a key can differ from its constant's name, as here and for "FontType" below; code
// that spells out a key must use the text.
const juce::Identifier sGreyedOutValueIdentifier{ "GreyedOut" };
// HoverGroupManager sets this on its members at every update.
const juce::Identifier sHoveredIdentifier{ "Hovered" };
const juce::Identifier sFontIdentifier{ "FontType" };
const juce::Identifier sSelectedTab{ "selectedTab" };
const juce::Identifier sActionButtonIdentifier{ "ActionButton" };
const juce::Identifier sBordersIdentifier{ "Borders" };
const juce::Identifier sSliderGreyoutIdentifier{ "SliderGreyout" };
const juce::Identifier sSliderGreyoutValueIdentifier{ "SliderGreyoutValue" };
const juce::Identifier sDualToggleIdentifier{ "DualToggle" };
const juce::Identifier sHighlightedIdentifier{ "Highlighted" };
const juce::Identifier sToggleButtonWithNameDisplayIdentifier{ "ToggleButtonWithNameDisplay" };
const juce::Identifier sDisplayNameIdentifier{ "DisplayName" };
// setButtonTextOnAndOff sets this to true along with the two texts.
const juce::Identifier sTextOnOffIdentifier{ "TextOnOff" };
const juce::Identifier sSlidingToggleIdentifier{ "SlidingToggle" };
const juce::Identifier sTitleIdentifier{ "Title" };
const juce::Identifier sActiveIdentifier{ "Active" };
const juce::Identifier sModulatedIdentifier{ "Modulated" };
const juce::Identifier sDragHoveredIdentifier{ "DragHovered" };
// This key and the three after it start with a small letter, unlike their neighbours; since case
// counts, "ShouldBeFilled" would be a different property.
const juce::Identifier sShouldBeFilledIdentifier{ "shouldBeFilled" };
const juce::Identifier sShouldBeHighlightedIdentifier{ "shouldBeHighlighted" };
const juce::Identifier sShouldBeDisplayedIdentifier{ "shouldBeDisplayed" };
const juce::Identifier sShouldNotDisplayTrackIdentifier{ "shouldNotDisplayTrack" };
const juce::Identifier sDrawDigitsIdentifier{ "DrawDigits" };
const juce::Identifier sReversedIdentifier{ "Reversed" };
const juce::Identifier sTwoWaysIdentifier{ "TwoWays" };
const juce::Identifier sTextRotarySliderIdentifier{ "TextRotarySlider" };
const juce::Identifier sDrawableIdentifier{ "Drawable" };
const juce::Identifier sAlternativeColorsIdentifier{ "AlternativeColors" };
const juce::Identifier sNodeIdIdentifier{ "NodeId" };
const juce::Identifier sRotationIdentifier{ "Rotation" };
const juce::Identifier sScaleFactorIdentifier{ "ScaleFactor" };
const juce::Identifier sFloatXIdentifier{ "FloatX" };
const juce::Identifier sFloatYIdentifier{ "FloatY" };
const juce::Identifier sFloatWidthIdentifier{ "FloatWidth" };
const juce::Identifier sFloatHeightIdentifier{ "FloatHeight" };
const juce::Identifier sMinIdentifier{ "Min" };
const juce::Identifier sMaxIdentifier{ "Max" };
const juce::Identifier sPlacementIdentifier{ "Placement" };
const juce::Identifier sMeterIdentifier{ "HasMeter" };
const juce::Identifier sMeterValueIdentifier{ "MeterValue" };
const juce::Identifier sModMeterIdentifier{ "HasModMeter" };
} // namespace afw::gui
