#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace afw
{
class AfwPluginProcessor;
}

namespace afw::synth
{
// Follows the host tempo and transport that the processor base stores each block, for tempo-synced modulators.
class HostTempoFollower
{
public:
    struct Block
    {
        double bpm;         // 0 while the host reports no tempo
        bool tempoIsSteady; // the previous block saw the same tempo
        bool startedPlaying;
    };

    // The state's processor should be an afw::AfwPluginProcessor; any other reads as no tempo, never playing.
    explicit HostTempoFollower (juce::AudioProcessorValueTreeState& state);

    // Audio thread, once per block.
    Block next();

    double lastBpm = -1.0;
    // Starts false: a transport already running in the first block counts as a start.
    bool wasPlaying = false;

private:
    const AfwPluginProcessor* owner;
};
} // namespace afw::synth
