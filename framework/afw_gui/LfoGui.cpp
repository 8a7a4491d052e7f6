/*
 * Builds the LFO's controls through the base class, then lets the sync switch choose which rate
 * slider is visible.
 */
#include "afw_gui/LfoGui.h"

#include "afw_gui/ComponentProperties.h"

namespace afw::synth
{
LfoGui::LfoGui (const LfoDescriptor& descriptor, juce::AudioProcessorValueTreeState& state, juce::Component* parent,
                const juce::String& suffix)
    : ProcessorDescriptorGui (descriptor, state, parent, suffix)
{
    auto& syncSwitch = *buttons[lfo::sync];
    syncSwitch.getProperties().set (gui::sToggleButtonTypeIdentifier, 3);
    syncSwitch.onClick = [this] { showRateForSync(); };
    // No click has happened yet, so the initial visibility is set here.
    showRateForSync();
}

LfoGui::~LfoGui()
{
    // The base class owns the button, which therefore outlives this part of the object.
    buttons[lfo::sync]->onClick = nullptr;
}

void LfoGui::showRateForSync()
{
    const auto synced = buttons[lfo::sync]->getToggleState();
    sliders[lfo::rate]->setVisible (!synced);
    sliders[lfo::rateSync]->setVisible (synced);
}
} // namespace afw::synth
