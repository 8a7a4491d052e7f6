#pragma once

#include "afw_gui/AssignmentGui.h"
#include "afw_gui/ModulationMatrixGui.h"
#include "afw_gui/ModulationMeterManager.h"

#include <vector>

namespace afw::synth
{
// Turns a click on a slot's button followed by a click on a destination slider, or a drop on a slot, into the
// slot's value, allowing each modulator instance a destination only once; keeps the meters that owners bind in
// `meters` on while some slot targets their destination. Owners register it as a mouse listener of the destination
// sliders. Message thread only.
class ModulationMatrixGui::AssignManager : public juce::Button::Listener, public juce::MouseListener
{
public:
    AssignManager (const DataSourceInterface& dataSource, juce::AudioProcessorValueTreeState& state,
                   const ModulationsConfiguration& configuration);
    ~AssignManager() override;

    void addListenerToAssignButtons (AssignmentGui& slot);

    // Assigns the destination named by the control's ID (destination + 1) to the button's slot; an ID of 0 or no
    // number does nothing and leaves the slot armed.
    void makeAssignation (AssignmentGui::AssignButton* button, juce::Component* destinationControl);

    void buttonClicked (juce::Button* button) override;
    void assignButtonClicked (juce::Button* button);
    void mouseDown (const juce::MouseEvent& event) override;
    void sliderClicked (const juce::MouseEvent& event);

    const DataSourceInterface& dataSource;
    const ModulationsConfiguration& configuration;
    // One entry per destination, empty until an owner binds a meter.
    juce::OwnedArray<ModulationMeterManager> meters;
    juce::OwnedArray<juce::OwnedArray<parameters::NonAudioParameterManager>> slotValueManagers;
    // The last known destination of every slot, -1 for none.
    std::vector<std::vector<int>> slotDestinations;
    juce::Component::SafePointer<AssignmentGui::AssignButton> armedButton;

private:
    int slotsPerModulator() const noexcept { return configuration.assignationMode; }
    void slotChanged (int modulator, int slot, const juce::var& value);

    std::vector<juce::Component::SafePointer<AssignmentGui::AssignButton>> connected;

    JUCE_DECLARE_NON_COPYABLE (AssignManager)
};
} // namespace afw::synth
