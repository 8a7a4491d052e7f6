/*
 * Builds and runs the controls of one destination. User actions go out through setAssignationIndex
 * as a parameter gesture. Every change, the user's or the host's, comes back through
 * parameterChanged, which only raises a flag. timerCallback then lowers the flag, updates the
 * meter and tells the owner, so the parameter is the one source of truth and no copy of the
 * assignment is kept here. bindEffectSlider can be called again at any time to move the meter and
 * the range properties to another slider.
 */
#include "editor/modulation/AssignGui.h"

#include "editor/modulation/MinMaxManager.h"

namespace
{
const afw::synth::MappingMatrixAssignationDescriptor&
assignationDescriptorOf (const afw::synth::ModulationsConfiguration& configuration)
{
    // These controls exist only for the mapping matrix, whose assignation descriptor this is.
    auto* descriptor =
        dynamic_cast<const afw::synth::MappingMatrixAssignationDescriptor*> (configuration.assignationDescriptor.get());
    // A configuration with another kind of descriptor stops here in debug builds; the dereference
    // below relies on the cast having succeeded.
    jassert (descriptor != nullptr);
    return *descriptor;
}

// The destination's own text for a normalised position; its plain number when the destination has no text
// function.
juce::String destinationText (const juce::NormalisableRange<float>& range,
                              const juce::AudioParameterFloatAttributes& attributes, double position)
{
    // Clamped first because convertFrom0to1 expects a proportion from 0 to 1. In a linear range of
    // 20 to 220, position 0.5 gives 120, and 1.2 is treated as 1 and gives 220.
    const auto value = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, static_cast<float> (position)));
    if (const auto& toText = attributes.getStringFromValueFunction())
        return toText (value, 0);
    return juce::String (value, 2);
}
} // namespace

// The base class receives the destination number as text, the same suffix that the parameter IDs
// here end with. The descriptor is looked up separately for assignParameterId because members are
// initialised in declaration order, and the descriptor reference comes later.
MappingMatrixGui::AssignGui::AssignGui (const afw::synth::ModulationsConfiguration& configuration,
                                        juce::AudioProcessorValueTreeState& stateToUse, juce::Component* parent,
                                        int destination)
    : ProcessorDescriptorGui (assignationDescriptorOf (configuration), stateToUse, parent, juce::String (destination))
    , destinationIndex (destination)
    , assignParameterId (assignationDescriptorOf (configuration)
                             .comboBoxes[afw::synth::MappingMatrixAssignationDescriptor::assignationAssign]
                             .id +
                         juce::String (destination))
    , state (stateToUse)
    , descriptor (assignationDescriptorOf (configuration))
{
    const auto valid = destination >= 0 && destination < configuration.numDestinations;
    jassert (valid);

    nameLabel.setText (valid ? configuration.destinationLabels[(size_t)destination] : juce::String(),
                       juce::sendNotification);
    if (parent != nullptr)
        parent->addAndMakeVisible (nameLabel);

    // The destination's range, text function and unit are read only for a valid index, since they
    // are indexed by it.
    if (valid)
    {
        const auto range = configuration.destinationRanges[(size_t)destination];
        const auto attributes = configuration.getParameterAttribute (destination);
        const auto unit = attributes.getAudioProcessorParameterWithIDAttributes().getLabel();

        for (auto* slider : sliders)
        {
            // The range and attributes are captured by value: the slider calls this function long
            // after these locals are gone.
            slider->textFromValueFunction = [range, attributes] (double v)
            { return destinationText (range, attributes, v); };
            slider->setTextValueSuffix (unit);
            // Changing the text function does not redraw text that is already there, so it is
            // refreshed by hand.
            slider->updateText();
        }
    }

    removeButton.setButtonText ("X");
    if (parent != nullptr)
        parent->addAndMakeVisible (removeButton);

    // Null when the ID is unknown or the parameter is not a choice; the methods below then treat
    // the destination as unassigned and ignore edits.
    assignParameter = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (assignParameterId));
    state.addParameterListener (assignParameterId, this);

    // The button acts as a plain push button: a click clears the assignment and leaves no toggle
    // state behind.
    removeButton.setClickingTogglesState (false);
    removeButton.onClick = [this] { setAssignationIndex (0); };

    components.insert (components.begin(), &nameLabel);
    // Inserted before the last entry, so a list a, b, c ends up as name, a, b, X, c. The name
    // label added just above guarantees that end() - 1 exists.
    components.insert (components.end() - 1, &removeButton);

    startTimerHz (10);
}

MappingMatrixGui::AssignGui::~AssignGui()
{
    // The timer and the listener stop first, so neither can reach the managers while they are
    // being released.
    stopTimer();
    state.removeParameterListener (assignParameterId, this);
    meterManager.reset();
    minMaxManager.reset();
}

void MappingMatrixGui::AssignGui::setVisible (bool shouldBeVisible)
{
    ProcessorDescriptorGui::setVisible (shouldBeVisible);
    nameLabel.setVisible (shouldBeVisible);
    removeButton.setVisible (shouldBeVisible);
}

void MappingMatrixGui::AssignGui::makeAssignation (int source)
{
    // Sources count from 0 but choice 0 means none, so source 3 becomes choice 4 and source -1
    // becomes choice 0.
    setAssignationIndex (juce::jmax (0, source + 1));

    if (meterManager != nullptr)
        meterManager->setEnabled (source >= 0, true);
}

void MappingMatrixGui::AssignGui::setAssignationIndex (int choiceIndex)
{
    if (assignParameter == nullptr)
        return;

    // A user's action: one gesture, so hosts record it like any other edit.
    assignParameter->beginChangeGesture();
    // The host takes a normalised value: with nine choices, index 2 is sent as 2 / 8 = 0.25.
    assignParameter->setValueNotifyingHost (assignParameter->convertTo0to1 (static_cast<float> (choiceIndex)));
    assignParameter->endChangeGesture();
}

int MappingMatrixGui::AssignGui::getAssignationIndex() const
{
    return assignParameter != nullptr ? assignParameter->getIndex() : 0;
}

juce::String MappingMatrixGui::AssignGui::getMinParameterId() const
{
    return descriptor.sliders[afw::synth::MappingMatrixAssignationDescriptor::assignationMin].id +
           juce::String (destinationIndex);
}

juce::String MappingMatrixGui::AssignGui::getMaxParameterId() const
{
    return descriptor.sliders[afw::synth::MappingMatrixAssignationDescriptor::assignationMax].id +
           juce::String (destinationIndex);
}

void MappingMatrixGui::AssignGui::parameterChanged (const juce::String&, float)
{
    // Several changes between two ticks merge into one, and the tick reads the latest index.
    assignationChanged.store (true);
}

void MappingMatrixGui::AssignGui::timerCallback()
{
    // Runs before the early return below, because the minimum and maximum can change while the
    // assignment stays the same.
    if (minMaxManager != nullptr)
        minMaxManager->applyPending();

    // The flag is lowered before the index is read, so a change that arrives in between raises it
    // again and is handled on the next tick.
    if (!assignationChanged.exchange (false) || assignParameter == nullptr)
        return;

    const auto index = getAssignationIndex();
    if (meterManager != nullptr)
        meterManager->setEnabled (index > 0, true);

    // Last: the owner's callback may rebuild what holds this object.
    if (onAssignationChanged)
        onAssignationChanged (index);
}

void MappingMatrixGui::AssignGui::bindEffectSlider (const MeterManager::DataSource* meterSource,
                                                    juce::Slider* effectSlider)
{
    // The old managers go before the null check, so passing a null slider simply unbinds the
    // destination.
    meterManager.reset();
    minMaxManager.reset();
    if (effectSlider == nullptr)
        return;

    if (meterSource != nullptr)
    {
        meterManager = std::make_unique<ModulationMeterManager> (*meterSource, *effectSlider,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f));
        // The new meter starts in the state of the current assignment, since no change event
        // follows a binding.
        meterManager->setEnabled (getAssignationIndex() > 0, true);
    }

    minMaxManager = std::make_unique<MinMaxManager> (state, effectSlider, getMinParameterId(), getMaxParameterId());
}
