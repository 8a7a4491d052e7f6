#pragma once

#include "afw_gui/ProcessorDescriptorGui.h"
#include "afw_synth/LfoDescriptor.h"

namespace afw::synth
{
// The LFO's controls: the sync switch shows the free rate while off and the synced rate while on.
class LfoGui : public parameters::ProcessorDescriptorGui<LfoDescriptor>
{
public:
    LfoGui (const LfoDescriptor& descriptor, juce::AudioProcessorValueTreeState& state, juce::Component* parent,
            const juce::String& suffix);
    ~LfoGui() override;

private:
    void showRateForSync();

    JUCE_DECLARE_NON_COPYABLE (LfoGui)
};
} // namespace afw::synth
