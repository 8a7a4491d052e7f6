/*
 * Builds one slot's two buttons and ties them to the slot's value. The value managers come from
 * the base class, and assignButton takes the first of them as its slotValue. A drop goes through
 * the connected AssignManager, which refuses duplicates, while the X button writes -1 directly.
 * Neither path touches the button's text: that is set in the value's callback.
 */
#include "afw_gui/AssignmentGui.h"

#include "afw_gui/AssignManager.h"
#include "afw_gui/ModulationDragSource.h"

namespace afw::synth
{
namespace
{
const AssignationDescriptor& slotDescriptorOf (const ModulationsConfiguration& configuration)
{
    // The configuration must carry an AssignationDescriptor; with another type the cast gives null
    // and the assertion stops a debug build.
    auto* descriptor = dynamic_cast<const AssignationDescriptor*> (configuration.assignationDescriptor.get());
    jassert (descriptor != nullptr);
    return *descriptor;
}
} // namespace

ModulationMatrixGui::AssignmentGui::AssignButton::AssignButton (parameters::NonAudioParameterManager& value)
    : slotValue (value)
{
}

bool ModulationMatrixGui::AssignmentGui::AssignButton::isInterestedInDragSource (const SourceDetails& details)
{
    return gui::isModulationDragFor (details, *this);
}

void ModulationMatrixGui::AssignmentGui::AssignButton::itemDropped (const SourceDetails& details)
{
    // Before the button is connected a drop does nothing; a source component deleted meanwhile
    // arrives as null, which makeAssignation ignores.
    if (manager != nullptr && isInterestedInDragSource (details))
        manager->makeAssignation (this, details.sourceComponent.get());
}

ModulationMatrixGui::AssignmentGui::AssignmentGui (const ModulationsConfiguration& configuration,
                                                   juce::AudioProcessorValueTreeState& state, juce::Component* parent,
                                                   int slot)
    : ProcessorDescriptorGui (slotDescriptorOf (configuration), state, parent, juce::String (slot))
    , assignButton (*nonAudioParameterManagers.getFirst())
{
    // A slot is meant to be shown somewhere.
    jassert (parent != nullptr);

    assignButton.setClickingTogglesState (true);
    // AssignManager works out the modulator and its slot from this ID, so it must stay the slot
    // number plus one.
    assignButton.setComponentID (juce::String (slot + 1));
    removeButton.setButtonText ("X");
    if (parent != nullptr)
    {
        parent->addAndMakeVisible (assignButton);
        parent->addAndMakeVisible (removeButton);
    }

    const auto numDestinations = configuration.numDestinations;
    const auto& labels = configuration.destinationLabels;
    // Count and labels are captured by value, so the callback does not depend on the
    // configuration's lifetime. With 4 destinations, 3 shows labels[3], while -1 or 4 shows
    // "assign".
    assignButton.slotValue.setValueChangedCallback (
        [safeButton = juce::Component::SafePointer<AssignButton> (&assignButton), numDestinations, labels] (juce::var v)
        {
            const auto destination = v.isVoid() ? -1 : static_cast<int> (v);
            if (safeButton != nullptr)
                safeButton->setButtonText (destination >= 0 && destination < numDestinations
                                               ? labels[(size_t)destination]
                                               : juce::String ("assign"));
        },
        true);

    removeButton.onClick = [this] { assignButton.slotValue.boundValue = -1; };
}

ModulationMatrixGui::AssignmentGui::~AssignmentGui()
{
    // The base class is destroyed after this class's members, so the callback is emptied while the
    // button still exists.
    assignButton.slotValue.setValueChangedCallback ([] (juce::var) {}, false);
}
} // namespace afw::synth
