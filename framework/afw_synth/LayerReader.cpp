/*
 * Plays a sample layer through SimpleReader at a speed that makes up for differing sample rates,
 * either straight through or between its loop points.
 */
#include "afw_synth/LayerReader.h"

namespace afw::synth
{
void LayerReader::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
}

bool LayerReader::renderNextBlockInternal (const SampleLayer& layer, bool noLoop, juce::AudioBuffer<float>& output,
                                           int startSample, int numSamples)
{
    // A 44100 Hz layer in a 48000 Hz session advances 0.91875 source samples per output sample;
    // prepare must have set the divisor.
    positionIncrement = layer.sourceSampleRate / sampleRate;

    if (noLoop)
        return SimpleReader::renderNextBlockInternal (layer.buffer, output, startSample, numSamples);

    return render (layer.buffer, output, startSample, numSamples, layer.loopStart, layer.loopEnd);
}
} // namespace afw::synth
