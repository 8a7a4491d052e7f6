#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The hexagon view's fixed places, in its 800 x 800 design space: what resized() places and paint() draws around
// the same controls. The macro sliders, corners and targets follow the hexagon's own geometry instead.
namespace solvanelayout
{
// The bottom bar's controls.
inline const juce::Rectangle<int> bypass{ 40, 34, 82, 35 };
inline const juce::Rectangle<int> inputGain{ 602, 716, 56, 75 };
inline const juce::Rectangle<int> outputGain{ 674, 716, 56, 75 };
inline const juce::Rectangle<int> outputMeter{ 747, 721, 22, 63 };
inline const juce::Rectangle<int> inputMeter{ 753, 721, 2, 63 };
// The page toggles at the right edge.
inline const juce::Rectangle<int> effectsPageToggle{ 728, 344, 40, 40 };
inline const juce::Rectangle<int> pathPageToggle{ 728, 392, 40, 40 };

// The cursor settings, shown by the settings toggle: two rounded frames, each around two toggles with a rule
// between them.
inline const juce::Rectangle<int> directionFrame{ 276, 712, 112, 56 };
inline const juce::Rectangle<int> attractToggle{ 295, 730, 20, 20 };
inline const juce::Rectangle<int> repelToggle{ 348, 730, 20, 20 };
inline const juce::Rectangle<int> magnetClickFrame{ 412, 712, 112, 56 };
inline const juce::Rectangle<int> magnetOffToggle{ 431, 730, 20, 20 };
inline const juce::Rectangle<int> magnetOnToggle{ 486, 730, 20, 20 };
constexpr float frameCornerSize = 34.0f;
// How far the rule between a frame's two toggles stays from the frame's top and bottom.
constexpr float ruleInset = 7.75f;

// The preset save window, over the hexagon.
inline const juce::Rectangle<int> presetSaveWindow{ 234, 282, 372, 260 };

// The modulation panels: one size for the six axis panels, each at its own place, and the follower's taller one.
inline const juce::Rectangle<int> axisPanelSize{ 384, 236 };
inline const std::array<juce::Point<int>, 6> axisPanelPositions{
    { { 206, 228 }, { 206, 228 }, { 346, 428 }, { 206, 336 }, { 206, 336 }, { 70, 428 } }
};
inline const juce::Rectangle<int> followerPanel{ 346, 428, 384, 340 };

// Each axis's panel-open button, from the axis's corner (before the axis turns it into place): the third and the
// sixth sit nearer the hexagon's edge than the others.
constexpr int panelOpenButtonSize = 32;
inline const std::array<juce::Point<int>, 6> panelOpenButtonOffsets{
    { { 60, 160 }, { 60, 160 }, { 20, 200 }, { 60, 160 }, { 60, 160 }, { 20, 120 } }
};
} // namespace solvanelayout
