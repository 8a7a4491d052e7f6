#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The preset components' own icons, parsed from the embedded artwork (they are not in the shared icon table).
namespace preseticons
{
// The embedded SVG of that resource name; an empty drawable when it is missing or unreadable, so callers never
// hold null.
std::unique_ptr<juce::Drawable> create (const char* resourceName);

// A copy in which mainControl is sidebarOrange: how a preset icon shows that its filter is on.
std::unique_ptr<juce::Drawable> createOrangeCopy (const juce::Drawable& icon);

// Draws at the drawable's own size, centred in the area.
void drawCentred (juce::Graphics& g, const juce::Drawable& icon, juce::Rectangle<int> area);

// The embedded PNG of that resource name (a null image when missing).
juce::Image image (const char* resourceName);
} // namespace preseticons
