/*
 * Picks one recorded sample per voice layer at note-on and lets that layer's reader play it.
 * setNewNoteParameters stores the choice in currentLayers, which renderLayer then reads for each
 * block.
 */
#include "afw_synth/SamplerLayeredVoice.h"

#include "afw_synth/SynthSoundBase.h"

namespace afw::synth
{
SamplerLayeredVoice::SamplerLayeredVoice (const SampleBank& bank)
    : sampleBank (bank)
{
}

bool SamplerLayeredVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    // The same cast decides in startNote whether a note starts at all, so the two must agree.
    return dynamic_cast<SynthSoundBase*> (sound) != nullptr;
}

void SamplerLayeredVoice::prepare (const juce::dsp::ProcessSpec& spec)
{
    LayeredVoice::prepare (spec);

    for (auto& reader : readers)
        reader.prepare (spec);
}

void SamplerLayeredVoice::setNewNoteParameters (int midiNoteNumber, int, float velocity)
{
    for (size_t layer = 0; layer < numLayers; ++layer)
    {
        const auto& layers = sampleBank[layer];
        // With an offset of -36, note 60 picks entry 24, while note 30 gives -6 and leaves the
        // layer null.
        const auto index = layerOffsets[layer] + midiNoteNumber;
        currentLayers[layer] =
            index >= 0 && static_cast<size_t> (index) < layers.size() ? &layers[static_cast<size_t> (index)] : nullptr;

        auto& reader = readers[layer];
        // One source frame per output sample, whatever the note.
        reader.positionIncrement = 1.0;
        reader.position = 0.0;
        reader.leftGain = velocity;
        reader.rightGain = velocity;
    }
}

bool SamplerLayeredVoice::renderLayer (int layer, int startSample, int numSamples)
{
    const auto* sampleLayer = currentLayers[static_cast<size_t> (layer)];

    // Nothing to play counts as already ended.
    if (sampleLayer == nullptr)
        return true;

    return readers[static_cast<size_t> (layer)].renderNextBlockInternal (*sampleLayer, !noteHeld, layerBuffer,
                                                                         startSample, numSamples);
}
} // namespace afw::synth
