#pragma once

#include "engine/PluginProcessor.h"

#include <memory>

// The product's processor run the way a host runs it: made by the plug-in factory, stereo in and out at 48 kHz,
// prepared once, fed host blocks with an empty MIDI buffer, its parameters set by published ID. The benchmark and the
// instruction count both take their settings from here, so the two measure the same work.
class HostedProcessor
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int numChannels = 2;

    enum class Settings
    {
        // As the factory makes it.
        defaults,
        // Every unit on and splitting three bands, the limiter on, all destinations assigned, the hexagon playing a
        // drawn path. Meters and analysers are fed in every state; no editor is open.
        everythingOn
    };

    // Throws std::runtime_error when a published ID the settings name is missing.
    HostedProcessor (int blockSize, Settings settings);
    ~HostedProcessor();

    // One host block of at most the prepared size, processed in place.
    void process (juce::AudioBuffer<float>& block);

    // The whole buffer, processed in place in host blocks of the prepared size.
    void render (juce::AudioBuffer<float>& audio);

    // CPU seconds the two spectrum analyser threads have used since they were started.
    double getAnalyserCpuSeconds() const;

    // Uniform white noise at -12 dBFS RMS, different in each channel, the same on every call.
    static juce::AudioBuffer<float> makeNoise (int numSamples);

    // The processor itself, for an editor.
    PluginAudioProcessor& getProcessor() noexcept { return processor; }

private:
    void set (const juce::String& id, float plainValue);
    void assign (int destination, int source, float min, float max);
    void switchEverythingOn();

    std::unique_ptr<juce::AudioProcessor> owner;
    PluginAudioProcessor& processor;
    juce::MidiBuffer midi;
    int blockSize;

    JUCE_DECLARE_NON_COPYABLE (HostedProcessor)
};
