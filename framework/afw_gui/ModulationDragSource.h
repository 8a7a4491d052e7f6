#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
// Whether a drop target accepts a drag as a modulation handle: its source component still exists, carries
// "Modulated" = true and lives in the same drag container (the same editor) as the target, so a handle of another
// instance's editor is never taken.
bool isModulationDragFor (const juce::DragAndDropTarget::SourceDetails& details, const juce::Component& target);
} // namespace afw::gui
