#pragma once

#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_synth/DataSourceInterface.h"
#include "afw_synth/ModulationsConfiguration.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The assignment controls of the mapping matrix: one drop target per modulation source, on which the effect page's
// drag handles are dropped, and one AssignGui per destination holding its assignment, minimum and maximum. Built
// once per editor; it must outlive every listener of its targets and every component holding a target.
class MappingMatrixGui
{
public:
    class AssignButton;
    class AssignGui;

    MappingMatrixGui (const afw::synth::DataSourceInterface& dataSource, juce::AudioProcessorValueTreeState& state,
                      const afw::synth::ModulationsConfiguration& configuration, juce::Component* parent);
    MappingMatrixGui (afw::AfwPluginProcessor& processor, juce::Component* parent);
    ~MappingMatrixGui();

    // Source -1 clears; an index outside the destinations does nothing.
    void makeAssignation (int destination, int source) const;
    // 0 for none, k + 1 for source k; 0 for an index outside the destinations.
    int getAssignationIndex (int destination) const;
    bool hasAssignation (int destination) const;

    // Null outside the destinations.
    AssignGui* getAssignGui (int destination) const;

    juce::OwnedArray<AssignButton> assignButtons;
    juce::OwnedArray<AssignGui> assignGuis;
    const afw::synth::DataSourceInterface& dataSource;
    const afw::synth::ModulationsConfiguration& configuration;

private:
    JUCE_DECLARE_NON_COPYABLE (MappingMatrixGui)
};
