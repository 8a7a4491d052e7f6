#pragma once

#include <juce_graphics/juce_graphics.h>

// The Effects page's fixed places, in its 484-pixel-wide design space: what resized() places and paint() draws
// between the same controls.
namespace effectspagelayout
{
// The effects area's height: the filter area below it starts at the rule drawn there.
constexpr int effectsAreaHeight = 379;
// The rule between the areas stays this far from the page's sides.
constexpr float areaRuleInset = 26.0f;
// The rule between the two filter halves: from this height to this far above the page's bottom.
constexpr float filterRuleTop = 642.0f;
constexpr float filterRuleBottomInset = 55.0f;

// A short rule from a switch to a knob it changes, in page coordinates: across the gap between the two columns, at
// the height of their row.
struct Link
{
    int y;
    float from, to;
};
// The distortion's feedback switch to its amount, and the amount to its frequency.
constexpr Link feedbackAmountLink{ 307, 104.0f, 148.0f };
constexpr Link feedbackFrequencyLink{ 307, 220.0f, 264.0f };
// The peak bank's adaptive-Q switch to its Q, and the contrast to its invert switch.
constexpr Link adaptiveQLink{ 555, 104.0f, 148.0f };
constexpr Link invertContrastLink{ 555, 336.0f, 380.0f };
constexpr Link links[] = { invertContrastLink, adaptiveQLink, feedbackAmountLink, feedbackFrequencyLink };
} // namespace effectspagelayout
