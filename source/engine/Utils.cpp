/*
 * Resolves the product's own types from framework references by runtime type checks, which need
 * the complete classes included here.
 */
#include "engine/Utils.h"

#include "afw_parameters/AfwPluginProcessor.h"
#include "engine/PluginProcessor.h"

TorvelConfiguration* getTorvelConfiguration (juce::AudioProcessorValueTreeState& state)
{
    // An empty configuration also ends as null.
    if (auto* processor = dynamic_cast<afw::AfwPluginProcessor*> (&state.processor))
        return dynamic_cast<TorvelConfiguration*> (processor->configuration.get());

    return nullptr;
}

PluginAudioProcessor* getSolvaneAudioProcessor (juce::AudioProcessor* processor)
{
    return dynamic_cast<PluginAudioProcessor*> (processor);
}
