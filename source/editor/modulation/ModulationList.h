#pragma once

#include "editor/modulation/MappingMatrixGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The rows of a modulation panel: every destination assigned to the panel's source, ascending, recomputed whenever
// the list asks for its size.
class ModulationList : public juce::ListBoxModel
{
public:
    // index: the panel's source number, 1 to 7.
    ModulationList (juce::AudioProcessorValueTreeState& state, const MappingMatrixGui& matrix, int index);

    int getNumRows() override;
    // A row showing the same destination is kept, so a slider the user is dragging survives a refresh.
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    const std::vector<int>& getRows() const { return rows; }

private:
    juce::AudioProcessorValueTreeState& state;
    const MappingMatrixGui& matrix;
    const int index;
    std::vector<int> rows;
};
