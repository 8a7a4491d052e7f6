#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace afw::synth
{
// Reads a source buffer at a fractional position with linear interpolation and
// adds it to an output buffer. A source carries four samples of silence past
// its end, so that the sample after the last one can always be read.
class SimpleReader
{
public:
    virtual ~SimpleReader();

    // Plays the source once; true when it has ended.
    virtual bool renderNextBlockInternal (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& output,
                                          int startSample, int numSamples);
    virtual void prepare (const juce::dsp::ProcessSpec& spec);

    double positionIncrement = 1.0;
    double position = 0.0;
    float leftGain = 1.0f;
    float rightGain = 1.0f;

protected:
    // Loops between loopStart and loopEnd when both are set (not negative).
    bool render (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& output, int startSample,
                 int numSamples, int loopStart, int loopEnd);
};
} // namespace afw::synth
