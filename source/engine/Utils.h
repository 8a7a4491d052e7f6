#pragma once

#include "engine/Config.h"

// The product's configuration behind a parameter state: that of the state's processor, or null when the processor
// is not built on a TorvelConfiguration.
TorvelConfiguration* getTorvelConfiguration (juce::AudioProcessorValueTreeState& state);
