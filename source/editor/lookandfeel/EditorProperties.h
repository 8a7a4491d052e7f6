#pragma once

#include <juce_core/juce_core.h>

// The editor's component properties, beside the framework's (afw_gui/ComponentProperties.h): the owner of a widget
// writes them, the look-and-feel reads them on every paint. Icon properties hold indices into the DrawableHolder
// (-1, the default, means none).
extern const juce::Identifier sDrawableDefaultIdentifier;
extern const juce::Identifier sDrawableOnIdentifier;
extern const juce::Identifier sDrawableHoverIdentifier;
extern const juce::Identifier sDrawableOnHoverIdentifier;
extern const juce::Identifier sDrawableDisabledIdentifier;
extern const juce::Identifier sDrawableLeftDefaultIdentifier;
extern const juce::Identifier sDrawableLeftOnIdentifier;
extern const juce::Identifier sDrawableRightDefaultIdentifier;
extern const juce::Identifier sDrawableRightOnIdentifier;
extern const juce::Identifier sHexagonSliderIdentifier;
extern const juce::Identifier sCrossoverIdentifier;
extern const juce::Identifier sLargeIdentifier;
extern const juce::Identifier sModulationTextRotarySliderIdentifier;
extern const juce::Identifier sPresetWindowToggleIdentifier;
// A title button's font height in pixels, when its owner sets one size for several titles.
extern const juce::Identifier sTitleHeightIdentifier;
