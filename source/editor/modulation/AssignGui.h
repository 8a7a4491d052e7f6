#pragma once

#include "afw_gui/ModulationMeterManager.h"
#include "afw_gui/ProcessorDescriptorGui.h"
#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "editor/modulation/MappingMatrixGui.h"

#include <atomic>
#include <functional>
#include <memory>

// The assignment of one destination: the destination's name, its minimum and maximum sliders (showing the
// destination's own units), a remove button "X" and the source choice. Bound to the destination's effect slider
// with setup, it keeps that slider's modulation meter on while a source is assigned and its "Min" and "Max"
// properties current. Host changes, which may arrive on the audio thread, only raise flags there; a 10 Hz timer
// applies them on the message thread.
class MappingMatrixGui::AssignGui
    : public afw::parameters::ProcessorDescriptorGui<afw::synth::MappingMatrixAssignationDescriptor>,
      public juce::AudioProcessorValueTreeState::Listener,
      public juce::Timer
{
public:
    class MinMaxManager;

    AssignGui (const afw::synth::ModulationsConfiguration& configuration, juce::AudioProcessorValueTreeState& state,
               juce::Component* parent, int destinationIndex);
    ~AssignGui() override;

    void setVisible (bool shouldBeVisible) override;

    // Source -1 removes the assignment; with a meter, it follows at once.
    void makeAssignation (int source);

    // Binds the destination to its effect slider (Section names the slider's section; it changes nothing). A null
    // meter source gives no meter. Each call replaces the previous binding.
    template<typename Section>
    void setup (const MeterManager::DataSource* meterSource, juce::Slider* effectSlider)
    {
        bindEffectSlider (meterSource, effectSlider);
    }

    juce::String getMinParameterId() const;
    juce::String getMaxParameterId() const;

    // The nearest choice index: 0 for none, k + 1 for source k.
    int getAssignationIndex() const;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;

    juce::Label nameLabel;
    juce::ToggleButton removeButton;
    // Hears the new choice index after every assignment change (message thread).
    std::function<void (int)> onAssignationChanged;
    const int destinationIndex;
    const juce::String assignParameterId;

private:
    void bindEffectSlider (const MeterManager::DataSource* meterSource, juce::Slider* effectSlider);
    void setAssignationIndex (int choiceIndex);

    juce::AudioProcessorValueTreeState& state;
    const afw::synth::MappingMatrixAssignationDescriptor& descriptor;
    juce::AudioParameterChoice* assignParameter = nullptr;
    std::atomic<bool> assignationChanged{ false };
    std::unique_ptr<MinMaxManager> minMaxManager;
    std::unique_ptr<ModulationMeterManager> meterManager;

    JUCE_DECLARE_NON_COPYABLE (AssignGui)
};
