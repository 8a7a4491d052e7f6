#pragma once

#include "afw_gui/ModulationMatrixGui.h"
#include "afw_synth/AssignationDescriptor.h"

namespace afw::synth
{
// One assignment slot: its button shows the slot's destination ("assign" for none) and accepts modulation drops;
// "X" clears the slot.
class ModulationMatrixGui::AssignmentGui : public parameters::ProcessorDescriptorGui<AssignationDescriptor>
{
public:
    class AssignButton : public juce::TextButton, public juce::DragAndDropTarget
    {
    public:
        explicit AssignButton (parameters::NonAudioParameterManager& slotValue);

        bool isInterestedInDragSource (const SourceDetails& details) override;
        void itemDropped (const SourceDetails& details) override;

        // The slot's destination index (-1 for none).
        parameters::NonAudioParameterManager& slotValue;
        // Set while connected.
        AssignManager* manager = nullptr;
    };

    // Without a parent the slot's buttons are built but shown nowhere.
    AssignmentGui (const ModulationsConfiguration& configuration, juce::AudioProcessorValueTreeState& state,
                   juce::Component* parent, int slot);
    ~AssignmentGui() override;

    juce::TextButton removeButton;
    AssignButton assignButton;

private:
    JUCE_DECLARE_NON_COPYABLE (AssignmentGui)
};
} // namespace afw::synth
