#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Runs a processor made by the plug-in factory over audio offline, the way a
// host would: parameters set by published ID, fixed block size, optional state.
class OfflineRenderer
{
public:
    OfflineRenderer();

    // A number is in the parameter's own units; anything else is read as the
    // parameter's display text. Fails, saying what the parameter takes, for an
    // unknown ID and for a value it cannot take as given: no number or text of
    // its own, or beyond its range (never clamped to it).
    juce::Result setParameter (const juce::String& id, const juce::String& value);

    // Fails for a file that cannot be read and for bytes the processor refuses.
    juce::Result loadState (const juce::File& file);
    bool saveState (const juce::File& file);

    // Processes the whole buffer in place in blocks of blockSize at sampleRate.
    // The bus layout follows the buffer: mono in to mono out, or stereo.
    bool render (juce::AudioBuffer<float>& audio, double sampleRate, int blockSize);

    juce::AudioProcessor& getProcessor() { return *processor; }

private:
    std::unique_ptr<juce::AudioProcessor> processor;
};
