#pragma once

#include "afw_parameters/ProcessorParameters.h"
#include "afw_synth/AssignationDescriptor.h"
#include "afw_synth/AssignationManagerInterface.h"
#include "afw_synth/ModulationsConfiguration.h"

#include <atomic>

namespace afw::synth
{
// A fixed number of assignation slots per source (the configuration's assignationMode). Slot c belongs to source
// c / mode; it drives the destination stored in its non-automatable value "assignationAssign" + c (-1: none) with
// the depth "assignationDepth" + c and the polarity "assignationPolarity" + c.
class AssignationManager : public AssignationManagerInterface
{
public:
    using SlotMirror = parameters::ProcessorParameters<AssignationDescriptor>;

    // The layout must already hold every slot's parameters.
    AssignationManager (juce::AudioProcessorValueTreeState& state, const ModulationsConfiguration& configuration);
    ~AssignationManager() override;

    // Audio thread: each slot's depth and polarity on its destination; a later slot overwrites an earlier one for
    // the same destination and source.
    // Rewrites the matrix every time.
    bool updateMatrix (ModulationMatrix* matrix) override;
    // Row m: the destination of each of source m's slots, as the last updateMatrix saw them.
    std::vector<int>* getModulatorAssignations (int source) override;
    // Slots know no single assignment per destination: 0 for all three.
    int getAssignation (int) override { return 0; }
    float getMin (int) override { return 0.0f; }
    float getMax (int) override { return 0.0f; }

    const ModulationsConfiguration* modulationsConfiguration;
    std::vector<std::vector<int>> modulatorAssignations;
    juce::OwnedArray<SlotMirror> slotMirrors;

private:
    // Written by the value callbacks on the message thread, copied into the rows on the audio thread.
    std::vector<std::atomic<int>> slotDestinations;

    JUCE_DECLARE_NON_COPYABLE (AssignationManager)
};
} // namespace afw::synth
