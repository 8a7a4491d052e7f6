#pragma once

#include "afw_parameters/ConfigurationDescriptor.h"
#include "afw_synth/ModulationManager.h"

#include <atomic>
#include <memory>

namespace afw
{
// The skeleton of every product processor: stereo buses, the configuration it owns, the parameter state built from
// the configuration's layout, the modulation manager on that state, a preparation that runs only when the format
// really changes, the state as XML, and a lock-free store of the host transport for DSP code to read.
//
// A product derives from it, installs its modulator in modulationManager in its constructor, implements prepare and
// createEditor, and calls storePlayheadInformation at the start of every block.
class AfwPluginProcessor : public juce::AudioProcessor
{
public:
    // The identifier is the state tree's root type.
    AfwPluginProcessor (const juce::Identifier& stateType, std::unique_ptr<ConfigurationDescriptor> configurationToUse);
    ~AfwPluginProcessor() override;

    // The processor a parameter state belongs to, for the units that are built on the state alone.
    static AfwPluginProcessor& owning (juce::AudioProcessorValueTreeState& state)
    {
        return dynamic_cast<AfwPluginProcessor&> (state.processor);
    }

    const juce::String getName() const override;
    // Prepares only when the sample rate, the block size or the channel count differs from the last request.
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    // Data that is not a readable state changes nothing.
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Lets a product adjust the processing format (rate, block size, channels) before it is stored and prepared.
    virtual void setSpecRequirements (juce::dsp::ProcessSpec& spec);
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    // Audio thread, at the start of every block, before anything reads the transport values. Lock- and
    // allocation-free.
    void storePlayheadInformation (int numSamples);

    std::unique_ptr<ConfigurationDescriptor> configuration;
    juce::AudioProcessorValueTreeState valueTreeState;
    // The last request that prepared, before setSpecRequirements; starts impossible so the first call prepares.
    juce::dsp::ProcessSpec lastRequestedSpec{ -1.0, ~0u, 0u };
    bool wasPlaying = false;
    std::atomic<double> bpm{ 0.0 };
    std::atomic<int> timeSignatureNumerator{ 0 };
    std::atomic<int> timeSignatureDenominator{ 0 };
    std::atomic<double> timeInSeconds{ 0.0 };
    std::atomic<bool> isPlaying{ false };
    std::atomic<bool> isRecording{ false };
    std::atomic<bool> isLooping{ false };
    std::atomic<double> ppqPosition{ 0.0 };
    synth::ModulationManager modulationManager;
    // The processing format last passed to prepare; a rate of -1 until the first preparation.
    juce::dsp::ProcessSpec processSpec{ -1.0, 0u, 0u };
    // Raised here, consumed by readers exchanging them with false. startedPlaying holds for one block.
    std::atomic<bool> positionJumped{ false };
    std::atomic<bool> startedPlaying{ false };
    std::atomic<bool> tempoChanged{ false };
    juce::int64 lastTimeInSamples = 0;
    // The length of the block that started at lastTimeInSamples: where the next block should start.
    int lastBlockLength = 0;

protected:
    // The tree held by state data, or an invalid tree when the data is no readable state. A parameter entry whose
    // value is not a finite number gets the parameter's current value, so that parameter keeps it.
    juce::ValueTree readStateTree (const void* data, int sizeInBytes) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AfwPluginProcessor)
};
} // namespace afw
