#pragma once

#include "afw_gui/ProcessorDescriptorGui.h"
#include "afw_synth/AdsrCurveDescriptor.h"
#include "afw_synth/AdsrDescriptor.h"
#include "afw_synth/DataSourceInterface.h"
#include "afw_synth/LoopeyDescriptor.h"
#include "afw_synth/ModulationsConfiguration.h"

#include <memory>

namespace afw::synth
{
class LfoGui;

// The controls of slot-based assignment and of the framework's own modulators: per modulator instance, its
// assignment slots (S = the configuration's assignation mode; slot n = instance x S + slot) and the controls its
// descriptor type calls for. A slot takes a destination by a click on its button and then on a destination slider,
// or by a drop of a modulation handle.
class ModulationMatrixGui
{
public:
    class AssignmentGui;
    class AssignManager;

    ModulationMatrixGui (const DataSourceInterface& dataSource, juce::AudioProcessorValueTreeState& state,
                         const ModulationsConfiguration& configuration, juce::Component* parent);
    ~ModulationMatrixGui();

    // Connects every slot to the manager.
    void addListenersToAssignButtons();

    juce::OwnedArray<parameters::ProcessorDescriptorGui<AdsrDescriptor>> adsrGuis;
    juce::OwnedArray<parameters::ProcessorDescriptorGui<AdsrCurveDescriptor>> adsrCurveGuis;
    juce::OwnedArray<parameters::ProcessorDescriptorGui<LoopeyDescriptor>> loopeyGuis;
    juce::OwnedArray<LfoGui> lfoGuis;
    juce::OwnedArray<AssignmentGui> assignmentGuis;
    // Declared after the slots, so it goes first and disconnects from them.
    std::unique_ptr<AssignManager> assignManager;
    const ModulationsConfiguration& configuration;

private:
    JUCE_DECLARE_NON_COPYABLE (ModulationMatrixGui)
};
} // namespace afw::synth
