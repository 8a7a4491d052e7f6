#pragma once

#include "engine/Config.h"

class PluginAudioProcessor;

// The product's configuration behind a parameter state: that of the state's processor, or null when the processor
// is not built on a TorvelConfiguration.
TorvelConfiguration* getTorvelConfiguration (juce::AudioProcessorValueTreeState& state);

// The given processor as the product's, or null for null or a processor of another type.
PluginAudioProcessor* getSolvaneAudioProcessor (juce::AudioProcessor* processor);
