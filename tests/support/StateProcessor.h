#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tf
{
// The smallest processor that owns a parameter state: it lets tests build a real
// juce::AudioProcessorValueTreeState from a layout and look at what the host would see.
class StateProcessor : public juce::AudioProcessor
{
public:
    explicit StateProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                             const juce::Identifier& stateType = "TestState");
    ~StateProcessor() override;

    const juce::String getName() const override { return "StateProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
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

    juce::AudioProcessorValueTreeState state;
};
} // namespace tf
