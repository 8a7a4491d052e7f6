/*
 * Routes modulators to destinations through numbered slots. Slots count through the modulators in
 * order, so slot s of modulator m has the flat number m * slots + s and a button ID one higher. A
 * button click arms its slot and a later slider click calls makeAssignation, which a drop calls
 * directly; that only writes the slot's value. Meters and slotDestinations are updated separately,
 * in slotChanged, which runs from the callback that addListenerToAssignButtons installs for each
 * valid slot.
 */
#include "afw_gui/AssignManager.h"

namespace afw::synth
{
namespace
{
// A component ID as a positive number, else 0.
int idNumber (const juce::Component& component)
{
    const auto id = component.getComponentID();
    // Nine digits at most keep the result within int; a sign, space or letter gives 0.
    return id.isNotEmpty() && id.length() < 10 && id.containsOnly ("0123456789") ? id.getIntValue() : 0;
}

int destinationOf (const juce::var& value)
{
    // A void value must not reach the cast, which would turn it into 0, the first destination.
    return value.isVoid() ? -1 : static_cast<int> (value);
}
} // namespace

ModulationMatrixGui::AssignManager::AssignManager (const DataSourceInterface& dataSourceToUse,
                                                   juce::AudioProcessorValueTreeState& state,
                                                   const ModulationsConfiguration& configurationToUse)
    : dataSource (dataSourceToUse)
    , configuration (configurationToUse)
{
    const auto slots = juce::jmax (0, slotsPerModulator());
    const auto& slotValueId =
        dynamic_cast<const AssignationDescriptor&> (*configuration.assignationDescriptor).intValues.front().id;

    for (int m = 0; m < configuration.numModulators; ++m)
    {
        auto* managers = slotValueManagers.add (new juce::OwnedArray<parameters::NonAudioParameterManager>());
        for (int s = 0; s < slots; ++s)
            managers->add (
                new parameters::NonAudioParameterManager (state, slotValueId + juce::String (m * slots + s)));
        slotDestinations.emplace_back ((size_t)slots, -1);
    }

    for (int d = 0; d < configuration.numDestinations; ++d)
        meters.add (nullptr);
}

ModulationMatrixGui::AssignManager::~AssignManager()
{
    // Buttons deleted earlier have left null pointers here; the others must drop both links to
    // this object.
    for (auto& button : connected)
        if (button != nullptr)
        {
            button->removeListener (this);
            button->manager = nullptr;
        }

    // The installed callbacks capture this, so they are replaced before the members they use are
    // destroyed.
    for (auto* managers : slotValueManagers)
        for (auto* manager : *managers)
            manager->setValueChangedCallback ([] (juce::var) {}, false);
}

void ModulationMatrixGui::AssignManager::addListenerToAssignButtons (AssignmentGui& slot)
{
    auto& button = slot.assignButton;
    button.addListener (this);
    button.manager = this;
    connected.emplace_back (&button);

    const auto slots = slotsPerModulator();
    const auto n = idNumber (button) - 1;
    if (slots <= 0 || n < 0 || n / slots >= slotValueManagers.size())
        return;

    // With 3 slots per modulator, button ID 5 gives n = 4, so m = 1 and s = 1.
    const auto m = n / slots, s = n % slots;
    (*slotValueManagers[m])[s]->setValueChangedCallback ([this, m, s] (juce::var v) { slotChanged (m, s, v); }, true);
}

void ModulationMatrixGui::AssignManager::slotChanged (int m, int s, const juce::var& value)
{
    auto& old = slotDestinations[(size_t)m][(size_t)s];
    const auto previous = old;
    const auto next = destinationOf (value);

    // OwnedArray answers an index out of range with null, so an unassigned slot (-1) skips this
    // just as an unbound meter does.
    if (auto* meter = meters[previous])
    {
        // Another instance may still drive the destination: then its meter keeps its state.
        bool heldElsewhere = false;
        // The slot's own modulator is left out, because old still holds the previous destination
        // at this point.
        for (size_t other = 0; other < slotDestinations.size(); ++other)
            if ((int)other != m)
                for (auto d : slotDestinations[other])
                    heldElsewhere = heldElsewhere || d == previous;
        meter->setEnabled (false, !heldElsewhere);
    }

    old = next;

    // Enabling comes after disabling, so a callback that repeats the same destination ends with
    // the meter on.
    if (auto* meter = meters[next])
        meter->setEnabled (true, true);
}

void ModulationMatrixGui::AssignManager::buttonClicked (juce::Button* button)
{
    assignButtonClicked (button);
}

void ModulationMatrixGui::AssignManager::assignButtonClicked (juce::Button* button)
{
    // The slot armed before gives way to the new one; a notification here would come back as
    // another click.
    if (auto* armed = armedButton.getComponent())
        armed->setToggleState (false, juce::dontSendNotification);

    if (auto* slotButton = dynamic_cast<AssignmentGui::AssignButton*> (button))
        armedButton = slotButton;
}

void ModulationMatrixGui::AssignManager::mouseDown (const juce::MouseEvent& event)
{
    sliderClicked (event);
}

void ModulationMatrixGui::AssignManager::sliderClicked (const juce::MouseEvent& event)
{
    if (auto* armed = armedButton.getComponent())
        if (auto* slider = dynamic_cast<juce::Slider*> (event.eventComponent))
            makeAssignation (armed, slider);
}

void ModulationMatrixGui::AssignManager::makeAssignation (AssignmentGui::AssignButton* button,
                                                          juce::Component* destinationControl)
{
    const auto slots = slotsPerModulator();
    if (button == nullptr || destinationControl == nullptr || slots <= 0)
        return;

    const auto a = idNumber (*button);
    const auto d = idNumber (*destinationControl);
    if (a == 0 || d == 0 || d > configuration.numDestinations)
        return;

    const auto m = (a - 1) / slots;
    // From here on the slot is disarmed, even when the destination is then refused as a duplicate.
    button->setToggleState (false, juce::dontSendNotification);
    armedButton = nullptr;
    if (m >= slotValueManagers.size())
        return;

    // A modulator instance targets a destination at most once.
    for (auto* manager : *slotValueManagers[m])
        if (destinationOf (manager->boundValue.getValue()) == d - 1)
            return;

    // IDs start at 1 and destinations at 0, so a slider with ID 4 stores 3.
    button->slotValue.boundValue = d - 1;
}
} // namespace afw::synth
