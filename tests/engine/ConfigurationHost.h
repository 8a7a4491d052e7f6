#pragma once

#include "engine/Config.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tf
{
// The smallest processor that publishes the product's configuration: it builds the parameter state from the
// layout and adds the stored values, as the product's processor does, and nothing else.
class ConfigurationHost final : public juce::AudioProcessor
{
public:
    ConfigurationHost()
        : configuration (std::make_unique<TorvelConfiguration> (TorvelConfiguration::stateType,
                                                                TorvelConfiguration::createModulationsConfiguration()))
        , state (*this, nullptr, TorvelConfiguration::stateType, configuration->createParameterLayout())
    {
        configuration->addNonAudioParameters (state);
    }

    juce::AudioProcessorParameter* parameter (const juce::String& id) const { return state.getParameter (id); }

    juce::RangedAudioParameter* ranged (const juce::String& id) const { return state.getParameter (id); }

    const juce::String getName() const override { return "ConfigurationHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    std::unique_ptr<TorvelConfiguration> configuration;
    juce::AudioProcessorValueTreeState state;
};

inline juce::String idOf (const juce::AudioProcessorParameter* parameter)
{
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
        return withId->getParameterID();
    return {};
}
} // namespace tf
