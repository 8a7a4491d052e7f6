/*
 * Mixes a source buffer into an output at a moving fractional position. The position persists
 * between calls, so consecutive blocks join up, and a return of true tells the caller that the
 * material has ended.
 */
#include "afw_synth/SimpleReader.h"

#include "afw_synth/SampleLayer.h"

namespace afw::synth
{
SimpleReader::~SimpleReader() = default;

bool SimpleReader::renderNextBlockInternal (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& output,
                                            int startSample, int numSamples)
{
    // Negative loop points switch looping off.
    return render (source, output, startSample, numSamples, -1, -1);
}

void SimpleReader::prepare (const juce::dsp::ProcessSpec&) {}

bool SimpleReader::render (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& output, int startSample,
                           int numSamples, int loopStart, int loopEnd)
{
    if (source.getNumChannels() == 0)
        return true;

    // The padding is not part of the playable length. A position equal to length still reads the
    // two frames from there on, which lie inside the padding.
    const auto length = static_cast<double> (source.getNumSamples() - SampleLayer::extraSamples);
    const auto* left = source.getReadPointer (0);
    // A mono source feeds both sides.
    const auto* right = source.getReadPointer (source.getNumChannels() > 1 ? 1 : 0);
    const auto numOutputChannels = output.getNumChannels();

    // The position stays where it is, so nothing counts as played.
    if (numOutputChannels == 0)
        return false;

    auto* outLeft = output.getWritePointer (0);
    auto* outRight = numOutputChannels > 1 ? output.getWritePointer (1) : nullptr;
    const bool loops = loopStart >= 0 && loopEnd >= 0;

    for (int sample = startSample; sample < startSample + numSamples; ++sample)
    {
        // Written so that a position that is not a number also ends the material.
        if (!(position >= 0.0 && position <= length))
            return true;

        // Position 2.25 mixes 0.75 of frame 2 with 0.25 of frame 3.
        const auto index = static_cast<int> (position);
        const auto fraction = static_cast<float> (position - index);
        const auto l = (left[index] * (1.0f - fraction) + left[index + 1] * fraction) * leftGain;
        const auto r = (right[index] * (1.0f - fraction) + right[index + 1] * fraction) * rightGain;

        if (outRight != nullptr)
        {
            outLeft[sample] += l;
            outRight[sample] += r;
        }
        else
        {
            // A mono output gets the average of both sides.
            outLeft[sample] += 0.5f * (l + r);
        }

        position += positionIncrement;

        // Carries the overshoot into the loop so the pitch stays even: with a loop from 40 to 100,
        // position 100.5 becomes 40.5.
        if (loops && position > loopEnd)
            position = position - loopEnd + loopStart;
    }

    return false;
}
} // namespace afw::synth
