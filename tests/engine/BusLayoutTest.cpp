/*
 * Creates the processor through the plugin's factory function and runs the shared mono and stereo
 * layout check on it.
 */
#include "engine/PluginProcessor.h"
#include "support/SupportedLayouts.h"

#include <gtest/gtest.h>

TEST (PluginAudioProcessor, AcceptsMonoAndStereoLayoutsOnly)
{
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    tf::expectMonoAndStereoLayoutsOnly (*owner);
}
