#pragma once

#include "afw_gui/PolledParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::gui
{
// A combo box bound to a choice host parameter: item ID = choice index + 1. Picking an item is one complete
// gesture; host changes select the item without writing back. The box must outlive the attachment.
class ComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    ComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                        juce::ComboBox& box);
    ~ComboBoxAttachment() override;

private:
    void show (float plainValue);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& box;
    PolledParameterAttachment attachment;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE (ComboBoxAttachment)
};
} // namespace afw::gui
