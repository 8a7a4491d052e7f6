#pragma once

#include "afw_gui/ButtonAttachment.h"
#include "afw_gui/ComboBoxAttachment.h"
#include "afw_gui/ComponentProperties.h"
#include "afw_gui/MomentaryButton.h"
#include "afw_gui/NonAudioBooleanManager.h"
#include "afw_gui/SliderAttachment.h"
#include "afw_parameters/NonAudioParameter.h"
#include "afw_parameters/NonAudioParameterManager.h"
#include "afw_parameters/NonAudioParametersId.h"
#include "afw_parameters/ProcessorDescriptor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <type_traits>
#include <vector>

namespace afw::parameters
{
// The controls of one processor descriptor: a rotary slider per slider entry, a toggle per on/off entry and per
// non-automatable on/off value, a combo box per choice, each bound to its parameter or value under its published
// ID ([group id] + entry ID + suffix). Element i of each array belongs to entry i of the descriptor, so owners lay
// the controls out by the section's enumerations. The parameter state must outlive it; the parent may go before or
// after it.
template<typename T>
class ProcessorDescriptorGui
{
    static_assert (std::is_base_of_v<ProcessorDescriptor, T>, "controls are built from a processor descriptor");

public:
    ProcessorDescriptorGui (const T& descriptor, juce::AudioProcessorValueTreeState& state, juce::Component* parent,
                            const juce::String& suffix)
    {
        const auto& attributes = descriptor.groupAttributes;
        const auto prefix = attributes.prefixIds ? attributes.groupId : juce::String();
        const auto publishedId = [&] (const juce::String& id) { return prefix + id + suffix; };
        const auto exists = [&] (const juce::String& id) { return state.getParameter (id) != nullptr; };
        const auto show = [parent] (juce::Component& control)
        {
            if (parent != nullptr)
                parent->addAndMakeVisible (control);
        };

        // The destination table has a row per layout instance and an entry per slider position.
        const auto instance = suffix.containsOnly ("0123456789") ? suffix.getIntValue() : 0;
        const auto& table = descriptor.destinationTable;
        const auto* row = static_cast<size_t> (instance) < table.size() ? &table[(size_t)instance] : nullptr;

        for (size_t position = 0; position < descriptor.sliders.size(); ++position)
        {
            const auto& entry = descriptor.sliders[position];
            auto* slider = sliders.add (entry.createSlider());
            slider->setName (entry.label);
            slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 50, 15);
            slider->setTextValueSuffix (" " + entry.attributes.getAudioProcessorParameterWithIDAttributes().getLabel());
            slider->getProperties().set (gui::sSliderGreyoutIdentifier, entry.greyOut);
            slider->getProperties().set (gui::sSliderGreyoutValueIdentifier, static_cast<double> (entry.greyOutValue));

            if (entry.isModulationDestination && row != nullptr && position < row->size())
                slider->setComponentID (juce::String ((*row)[position] + 1));

            show (*slider);
            const auto id = publishedId (entry.id);
            sliderAttachments.add (exists (id) ? new gui::SliderAttachment (state, id, *slider) : nullptr);
            components.push_back (slider);
        }

        // A momentary entry gets no attachment, so from there on buttonAttachments[i] is not buttons[i]'s.
        for (const auto& entry : descriptor.booleans)
        {
            if (entry.momentary)
            {
                buttons.add (new gui::MomentaryButton<juce::TextButton>());
                continue;
            }

            auto* button = buttons.add (new juce::ToggleButton());
            const auto id = publishedId (entry.id);
            buttonAttachments.add (exists (id) ? new gui::ButtonAttachment (state, id, *button) : nullptr);
            show (*button);
            button->setName (entry.label);
            button->setButtonText (entry.label);
            components.push_back (button);
        }

        auto nonAudioTree = state.state.getOrCreateChildWithName (sNonAudioParametersId, nullptr);

        for (auto value : descriptor.boolValues)
        {
            value.id = publishedId (value.id);
            addNonAudioParameter (nonAudioTree, value);

            auto* button = nonAudioButtons.add (new juce::ToggleButton());
            button->setName (value.label);
            button->setButtonText (value.label);
            button->setClickingTogglesState (true);
            show (*button);
            nonAudioBooleanManagers.add (new NonAudioBooleanManager (state, value.id, *button));
            components.push_back (button);
        }

        for (auto value : descriptor.intValues)
        {
            value.id = publishedId (value.id);
            addNonAudioParameter (nonAudioTree, value);
            nonAudioParameterManagers.add (new NonAudioParameterManager (state, value.id));
        }

        for (const auto& entry : descriptor.comboBoxes)
        {
            auto* box = comboBoxes.add (new juce::ComboBox());
            box->addItemList (entry.choices, 1);
            box->setName (entry.label);
            show (*box);
            const auto id = publishedId (entry.id);
            comboBoxAttachments.add (exists (id) ? new gui::ComboBoxAttachment (state, id, *box) : nullptr);
            components.push_back (box);
        }
    }

    virtual ~ProcessorDescriptorGui() = default;

    virtual void setVisible (bool shouldBeVisible)
    {
        for (auto* component : components)
            component->setVisible (shouldBeVisible);
    }

    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<juce::Button> buttons;
    juce::OwnedArray<juce::ToggleButton> nonAudioButtons;
    juce::OwnedArray<juce::ComboBox> comboBoxes;
    // Every control in creation order, momentary buttons left out.
    std::vector<juce::Component*> components;
    juce::OwnedArray<NonAudioBooleanManager> nonAudioBooleanManagers;
    juce::OwnedArray<NonAudioParameterManager> nonAudioParameterManagers;
    // Null where the state has no parameter under the published ID: that control stays unbound. Host automation
    // reaches the controls by polling, so the audio thread never posts to the message thread for them.
    juce::OwnedArray<gui::SliderAttachment> sliderAttachments;
    juce::OwnedArray<gui::ButtonAttachment> buttonAttachments;
    juce::OwnedArray<gui::ComboBoxAttachment> comboBoxAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE (ProcessorDescriptorGui)
};
} // namespace afw::parameters
