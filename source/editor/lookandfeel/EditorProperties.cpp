/*
 * Defines the names under which the editor stores per-component settings in a juce::Component's
 * property set. Each is a namespace-scope const, which would be private to this source file on its
 * own; the extern declarations in the included header give them external linkage, so that include
 * has to stay.
 */
#include "editor/lookandfeel/EditorProperties.h"

// The quoted text is the actual key: two identifiers with equal text address the same property, so
// each string must stay distinct.
const juce::Identifier sDrawableDefaultIdentifier{ "DrawableDefault" };
const juce::Identifier sDrawableOnIdentifier{ "DrawableOn" };
const juce::Identifier sDrawableHoverIdentifier{ "DrawableHover" };
const juce::Identifier sDrawableOnHoverIdentifier{ "DrawableOnHover" };
const juce::Identifier sDrawableDisabledIdentifier{ "DrawableDisabled" };
const juce::Identifier sDrawableLeftDefaultIdentifier{ "DrawableLeftDefault" };
const juce::Identifier sDrawableLeftOnIdentifier{ "DrawableLeftOn" };
const juce::Identifier sDrawableRightDefaultIdentifier{ "DrawableRightDefault" };
const juce::Identifier sDrawableRightOnIdentifier{ "DrawableRightOn" };
const juce::Identifier sHexagonSliderIdentifier{ "HexagonSlider" };
const juce::Identifier sCrossoverIdentifier{ "Crossover" };
const juce::Identifier sLargeIdentifier{ "Large" };
const juce::Identifier sModulationTextRotarySliderIdentifier{ "ModulationTextRotarySlider" };
const juce::Identifier sPresetWindowToggleIdentifier{ "PresetWindowToggle" };
const juce::Identifier sTitleHeightIdentifier{ "TitleHeight" };
