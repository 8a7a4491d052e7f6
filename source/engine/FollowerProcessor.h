#pragma once

#include "afw_dsp/PeakBallistics.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "engine/Config.h"

// The internal sidechain follower: the peak envelope of the plug-in's own input, in dB plus the follower gain, then
// mapped linearly in dB from the threshold (0) up to 0 dB (1).
class FollowerProcessor
{
public:
    // The state must belong to a processor built on a TorvelConfiguration.
    explicit FollowerProcessor (juce::AudioProcessorValueTreeState& state);

    // Never while a block is processed.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Audio thread. Replaces every sample by its channel's envelope level in dB plus the gain (-200 dB for
    // silence): the level the follower meter shows.
    void processBeforeMeter (const juce::dsp::ProcessContextReplacing<float>& context);
    // Audio thread. Turns the level in dB into the 0 to 1 output.
    void processAfterMeter (const juce::dsp::ProcessContextReplacing<float>& context);
    // Audio thread: takes the envelope times from the parameters.
    void update();

    afw::parameters::ProcessorParametersLite<TorvelConfiguration::Sidechain> parameters;
    // One per prepared channel.
    std::vector<afw::dsp::PeakBallistics<float>> envelopes;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FollowerProcessor)
};
