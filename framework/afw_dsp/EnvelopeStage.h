#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::dsp
{
enum class EnvelopeStage : int
{
    idle,
    attack,
    decay,
    sustain,
    release
};

// Multiplies the block by an envelope: cleared when the block starts idle, scaled by the sustain level when it
// starts in sustain (neither steps the envelope), otherwise stepped once per sample, even with no channels.
template<typename Envelope>
void applyEnvelope (Envelope& envelope, const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto stage = envelope.getStage();

    if (stage == EnvelopeStage::idle)
    {
        block.clear();
        return;
    }

    if (stage == EnvelopeStage::sustain)
    {
        block.multiplyBy (envelope.getSustain());
        return;
    }

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto value = envelope.getNextSample();

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            block.getChannelPointer (channel)[i] *= value;
    }
}
} // namespace afw::dsp
