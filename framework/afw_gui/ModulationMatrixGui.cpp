/*
 * Builds the modulation controls in one pass over the configuration's descriptors. Each instance
 * first gets its assignment slots, then the one control group that matches its descriptor's
 * dynamic type. The slots reach the assign manager in a separate step,
 * addListenersToAssignButtons(), which the constructor does not call.
 */
#include "afw_gui/ModulationMatrixGui.h"

#include "afw_gui/AssignManager.h"
#include "afw_gui/AssignmentGui.h"
#include "afw_gui/LfoGui.h"
#include "afw_synth/LfoDescriptor.h"

namespace afw::synth
{
ModulationMatrixGui::ModulationMatrixGui (const DataSourceInterface& dataSource,
                                          juce::AudioProcessorValueTreeState& state,
                                          const ModulationsConfiguration& configurationToUse, juce::Component* parent)
    : assignManager (std::make_unique<AssignManager> (dataSource, state, configurationToUse))
    , configuration (configurationToUse)
{
    // A negative mode counts as zero: no slots are made, but the modulators still get their
    // controls.
    const auto slotsPerModulator = juce::jmax (0, configuration.assignationMode);
    int modulator = 0;

    for (int d = 0; d < configuration.modulatorDescriptors.size(); ++d)
    {
        const auto* descriptor = configuration.modulatorDescriptors[d];
        // A descriptor without a matching count gets no instances, which avoids reading past the
        // end of the counts.
        const auto count =
            (size_t)d < configuration.modulatorCounts.size() ? configuration.modulatorCounts[(size_t)d] : 0;

        // The instance restarts at 0 for each descriptor while modulator runs on. With counts 2
        // and 1 and two slots each, the second descriptor's instance has suffix 0 but is modulator
        // 2, with slots 4 and 5.
        for (int instance = 0; instance < count; ++instance, ++modulator)
        {
            for (int slot = 0; slot < slotsPerModulator; ++slot)
                assignmentGuis.add (
                    new AssignmentGui (configuration, state, parent, modulator * slotsPerModulator + slot));

            const juce::String suffix (instance);
            // The curved envelope is an envelope too: the more derived type first.
            if (auto* curve = dynamic_cast<const AdsrCurveDescriptor*> (descriptor))
                adsrCurveGuis.add (
                    new parameters::ProcessorDescriptorGui<AdsrCurveDescriptor> (*curve, state, parent, suffix));
            else if (auto* adsr = dynamic_cast<const AdsrDescriptor*> (descriptor))
                adsrGuis.add (new parameters::ProcessorDescriptorGui<AdsrDescriptor> (*adsr, state, parent, suffix));
            else if (auto* loopey = dynamic_cast<const LoopeyDescriptor*> (descriptor))
                loopeyGuis.add (
                    new parameters::ProcessorDescriptorGui<LoopeyDescriptor> (*loopey, state, parent, suffix));
            else if (auto* lfo = dynamic_cast<const LfoDescriptor*> (descriptor))
                lfoGuis.add (new LfoGui (*lfo, state, parent, suffix));
        }
    }
}

// Defined here, where the types that the header only forward-declares are complete and can be
// deleted.
ModulationMatrixGui::~ModulationMatrixGui()
{
    assignManager.reset();
}

void ModulationMatrixGui::addListenersToAssignButtons()
{
    for (auto* slot : assignmentGuis)
        assignManager->addListenerToAssignButtons (*slot);
}
} // namespace afw::synth
