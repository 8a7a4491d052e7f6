#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The card that follows the pointer while a modulation handle is dragged: the control's name on a small white card
// with a soft shadow, centred in a 136 x 120 transparent image so the card's centre sits under the pointer.
namespace flowcard
{
constexpr int imageWidth = 136;
constexpr int imageHeight = 120;

juce::Image makeFlowCard (const juce::String& name);
} // namespace flowcard
