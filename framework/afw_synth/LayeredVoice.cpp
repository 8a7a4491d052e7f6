/*
 * Renders a voice by summing its layers in scratch buffers and adding the result to the output,
 * which keeps what it already holds. The buffer length set in prepare decides whether
 * renderNextBlock handles a range whole or in pieces. For each piece, renderRange runs the
 * subclass's layer hooks, then its voice hook, then the quick fade.
 */
#include "afw_synth/LayeredVoice.h"

#include <algorithm>

namespace afw::synth
{
void LayeredVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const auto capacity = voiceBuffer.getNumSamples();

    if (startSample + numSamples <= capacity)
    {
        // The buffers use the same offset as the output here, so the hooks receive the true
        // position in the block.
        renderRange (outputBuffer, startSample, startSample, numSamples);
        return;
    }

    // Never prepared: nothing can be rendered, but an inactive voice is still
    // told so and a quick fade, which has no length then, ends its note.
    if (capacity == 0)
    {
        if (!isVoiceActive())
            renderInactive();
        else if (isQuickFading())
            quickFadeEnvelope.process ({});

        return;
    }

    // A range beyond the prepared block size goes through the buffers in pieces.
    for (int done = 0; done < numSamples; done += capacity)
        renderRange (outputBuffer, startSample + done, 0, std::min (capacity, numSamples - done));
}

// Activity is checked anew for each piece, so a voice that ends in one piece adds nothing in the
// next. With a capacity of 512, 1000 samples from 100 become 512 at output 100 and 488 at output
// 612, both from buffer position 0.
void LayeredVoice::renderRange (juce::AudioBuffer<float>& outputBuffer, int outputStart, int bufferStart,
                                int numSamples)
{
    voiceBuffer.clear (bufferStart, numSamples);

    if (!isVoiceActive())
    {
        renderInactive();
        return;
    }

    bool allLayersEnded = true;

    for (int layer = 0; layer < numLayers; ++layer)
    {
        layerBuffer.clear (bufferStart, numSamples);
        // renderLayer stands left of the && so that it runs for every layer; the other way round,
        // one unfinished layer would keep the later ones from rendering.
        allLayersEnded = renderLayer (layer, bufferStart, numSamples) && allLayersEnded;

        auto layerBlock = juce::dsp::AudioBlock<float> (layerBuffer)
                              .getSubBlock (static_cast<size_t> (bufferStart), static_cast<size_t> (numSamples));
        layerGains[static_cast<size_t> (layer)].process (juce::dsp::ProcessContextReplacing<float> (layerBlock));
        processLayer (layerBlock, layer, numSamples, bufferStart);

        for (int channel = 0; channel < voiceBuffer.getNumChannels(); ++channel)
            voiceBuffer.addFrom (channel, bufferStart, layerBuffer, channel, bufferStart, numSamples);
    }

    processVoice (numSamples, bufferStart);

    // A fade that ends here stops the voice, which then reports no note.
    if (isQuickFading())
        quickFadeEnvelope.process (
            juce::dsp::AudioBlock<float> (voiceBuffer)
                .getSubBlock (static_cast<size_t> (bufferStart), static_cast<size_t> (numSamples)));

    const auto numChannels = std::min (voiceBuffer.getNumChannels(), outputBuffer.getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        outputBuffer.addFrom (channel, outputStart, voiceBuffer, channel, bufferStart, numSamples);

    // This comes after the mix so the last samples are still heard, and asks again for activity
    // because the fade may already have ended the note.
    if (allLayersEnded && isVoiceActive())
        kill();
}

void LayeredVoice::prepare (const juce::dsp::ProcessSpec& spec)
{
    SynthVoiceBase::prepare (spec);

    for (auto& gain : layerGains)
        gain.prepare (spec);

    const auto numChannels = static_cast<int> (spec.numChannels);
    const auto blockSize = static_cast<int> (spec.maximumBlockSize);
    voiceBuffer.setSize (numChannels, blockSize);
    layerBuffer.setSize (numChannels, blockSize);
    voiceBuffer.clear();
    layerBuffer.clear();
}

void LayeredVoice::setEnvelopeParameters (SynthSoundBase&) {}
} // namespace afw::synth
