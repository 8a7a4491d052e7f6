/*
 * Ramps a voice's output down to silence and then kills the voice. start arms the ramp, process
 * applies it block by block, and reset returns to full level.
 */
#include "afw_synth/QuickFadeEnvelope.h"

#include "afw_synth/SynthVoiceBase.h"

namespace afw::synth
{
namespace
{
// 20 ms held in single precision: 881 steps at 44.1 kHz, 959 at 48 kHz.
constexpr double fadeSeconds = static_cast<double> (0.02f);
} // namespace

QuickFadeEnvelope::QuickFadeEnvelope (SynthVoiceBase& owner)
    : voice (owner)
{
    gain.setGainLinear (1.0f);
    gain.setRampDurationSeconds (fadeSeconds);
}

void QuickFadeEnvelope::prepare (const juce::dsp::ProcessSpec& spec)
{
    gain.prepare (spec);
}

void QuickFadeEnvelope::start()
{
    active = true;
    gain.setGainLinear (0.0f);
}

void QuickFadeEnvelope::reset()
{
    active = false;
    gain.setGainLinear (1.0f);
    // Jumps to the target set just above; without it the gain would ramp up to 1.
    gain.reset();
}

void QuickFadeEnvelope::process (juce::dsp::AudioBlock<float> block)
{
    if (!active)
        return;

    gain.process (juce::dsp::ProcessContextReplacing<float> (block));

    // With 512-sample blocks at 44.1 kHz, the 881-step ramp ends in the second block.
    if (!gain.isSmoothing())
    {
        active = false;
        voice.kill();
    }
}
} // namespace afw::synth
