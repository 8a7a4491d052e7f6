/*
 * Turns the processor's stored tempo and play state into per-block changes by comparing them with
 * the previous call.
 */
#include "afw_synth/HostTempoFollower.h"

#include "afw_parameters/AfwPluginProcessor.h"

namespace afw::synth
{
HostTempoFollower::HostTempoFollower (juce::AudioProcessorValueTreeState& state)
    : owner (dynamic_cast<const AfwPluginProcessor*> (&state.processor))
{
    jassert (owner != nullptr);
}

HostTempoFollower::Block HostTempoFollower::next()
{
    // lastBpm starts at -1, so a first block at 0 bpm is not steady; 120, 120, 121 gives false,
    // true, false.
    const auto previousBpm = lastBpm;
    lastBpm = owner != nullptr ? owner->bpm.load() : 0.0;

    const auto playing = owner != nullptr && owner->isPlaying.load();
    const auto started = playing && !wasPlaying;
    wasPlaying = playing;

    return { lastBpm, lastBpm == previousBpm, started };
}
} // namespace afw::synth
