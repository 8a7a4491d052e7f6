/*
 * Creates the drop targets and assignment controls from the configuration, then answers questions
 * about assignments by destination index. The state lives in each AssignGui's parameter; the
 * methods here only find the right one and forward to it, with a null lookup counting as
 * unassigned.
 */
#include "editor/modulation/MappingMatrixGui.h"

#include "editor/modulation/AssignButton.h"
#include "editor/modulation/AssignGui.h"

MappingMatrixGui::MappingMatrixGui (const afw::synth::DataSourceInterface& dataSourceToUse,
                                    juce::AudioProcessorValueTreeState& state,
                                    const afw::synth::ModulationsConfiguration& configurationToUse,
                                    juce::Component* parent)
    : dataSource (dataSourceToUse)
    , configuration (configurationToUse)
{
    // Sources are numbered straight through all modulator groups: counts of 2 and 1 give sources 0
    // and 1 from the first group and 2 from the second.
    int source = 0;
    for (size_t d = 0; d < configuration.modulatorCounts.size(); ++d)
        for (int instance = 0; instance < configuration.modulatorCounts[d]; ++instance)
        {
            // The array owns the target; the parent only displays it.
            auto* target = assignButtons.add (new AssignButton (source++, *this));
            if (parent != nullptr)
                parent->addAndMakeVisible (target);
        }

    // Added in index order, so an array position is also the destination index.
    for (int destination = 0; destination < configuration.numDestinations; ++destination)
        assignGuis.add (new AssignGui (configuration, state, parent, destination));
}

MappingMatrixGui::MappingMatrixGui (afw::AfwPluginProcessor& processor, juce::Component* parent)
    : MappingMatrixGui (processor.modulationManager, processor.valueTreeState,
                        *processor.configuration->modulationsConfiguration, parent)
{
}

MappingMatrixGui::~MappingMatrixGui()
{
    assignGuis.clear();
    assignButtons.clear();
}

MappingMatrixGui::AssignGui* MappingMatrixGui::getAssignGui (int destination) const
{
    // OwnedArray returns null for an index out of range, so callers need no check before asking.
    return assignGuis[destination];
}

void MappingMatrixGui::makeAssignation (int destination, int source) const
{
    if (auto* gui = getAssignGui (destination))
        gui->makeAssignation (source);
}

int MappingMatrixGui::getAssignationIndex (int destination) const
{
    const auto* gui = getAssignGui (destination);
    return gui != nullptr ? gui->getAssignationIndex() : 0;
}

bool MappingMatrixGui::hasAssignation (int destination) const
{
    return getAssignationIndex (destination) > 0;
}
