#pragma once

#include "editor/modulation/AssignGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One row of a modulation panel: the name, minimum, maximum and remove button of one assigned destination, from an
// assignment control built for it with the row as parent. Hovering any of its controls highlights the row.
class ModulationItem : public juce::Component
{
public:
    ModulationItem (const MappingMatrixGui& matrix, juce::AudioProcessorValueTreeState& state, int destination,
                    bool isFollowerRow);
    ~ModulationItem() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

    int getDestination() const { return assignGui->destinationIndex; }
    MappingMatrixGui::AssignGui& getAssignGui() { return *assignGui; }

private:
    std::unique_ptr<MappingMatrixGui::AssignGui> assignGui;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationItem)
};
