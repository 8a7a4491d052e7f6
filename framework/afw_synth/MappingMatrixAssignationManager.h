#pragma once

#include "afw_parameters/ProcessorParametersLite.h"
#include "afw_synth/AssignationManagerInterface.h"
#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "afw_synth/ModulationsConfiguration.h"

namespace afw::synth
{
// One source per destination, swept from an assignment minimum to a maximum: destination d follows the choice
// "assignationAssign" + d ("NONE" or "MODULATOR" + source) between "assignationMin" + d and "assignationMax" + d.
// Everything the audio thread reads comes from the cached mirrors' atomics.
class MappingMatrixAssignationManager : public AssignationManagerInterface
{
public:
    using AssignmentMirror = parameters::ProcessorParametersLite<MappingMatrixAssignationDescriptor>;

    // The layout must already hold every destination's assignment parameters. The mirrors start refreshed.
    MappingMatrixAssignationManager (juce::AudioProcessorValueTreeState& state,
                                     const ModulationsConfiguration& configuration);
    ~MappingMatrixAssignationManager() override;

    // Audio thread: weight 1 (unipolar) on each destination's assigned source, 0 elsewhere; also rewrites the
    // rows of destinations per source. Skipped while no assignment parameter changed (or was refreshed) since the
    // same matrix was last written.
    bool updateMatrix (ModulationMatrix* matrix) override;
    // Row m: the destinations that source m drove at the last updateMatrix, in order, then -1.
    std::vector<int>* getModulatorAssignations (int source) override;
    // The assigned source, -1 for "NONE" (and for an index outside the destinations).
    int getAssignation (int destination) override;
    float getMin (int destination) override;
    float getMax (int destination) override;

    const ModulationsConfiguration* modulationsConfiguration;
    std::vector<std::vector<int>> modulatorAssignations;
    // One per destination; owners refresh them after the parameter state has been replaced.
    juce::OwnedArray<AssignmentMirror> assignmentMirrors;

private:
    AssignmentMirror* mirrorAt (int destination) const noexcept;
    // Takes every mirror's changed flags (raised by each change and by a refresh): whether any was raised.
    bool takeChanges() noexcept;

    // The matrix the last update wrote; none until the first.
    const ModulationMatrix* writtenMatrix = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MappingMatrixAssignationManager)
};
} // namespace afw::synth
