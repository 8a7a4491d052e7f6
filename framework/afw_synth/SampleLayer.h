#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace afw::synth
{
// One recorded sample of a layer, with its loop points. The buffer holds two
// channels and four samples of silence past the end, so that interpolating at
// the last sample stays inside it.
class SampleLayer
{
public:
    static constexpr int extraSamples = 4;

    // Loads the whole file (off the audio thread). Loop points the file does not
    // carry keep their earlier values, so an instrument may set them before
    // loading; clear() forgets them. Material that cannot be played safely (no
    // reader, no channels or rate, a length the file cannot hold, loop points past
    // the end) leaves the layer empty.
    void setup (juce::AudioFormatReader* reader);
    void clear();

    bool isEmpty() const noexcept { return buffer.getNumChannels() == 0; }

    // The metadata keys under which the loop points are looked up; JUCE's WAV
    // reader publishes a file's first loop under these.
    juce::String loopStartKey{ "Loop0Start" };
    juce::String loopEndKey{ "Loop0End" };
    int loopStart = -1;
    int loopEnd = -1;
    int length = -1;
    double sourceSampleRate = 0.0;
    juce::AudioBuffer<float> buffer;

private:
    void makeEmpty();
};
} // namespace afw::synth
