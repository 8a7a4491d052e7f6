#pragma once

#include "engine/Config.h"
#include "support/StateProcessor.h"

namespace tf
{
// The product's configuration published the way its processor publishes it: the parameter state built from the
// layout, then the stored values added.
struct ConfigurationHost
{
    ConfigurationHost()
        : configuration (std::make_unique<TorvelConfiguration> (TorvelConfiguration::stateType,
                                                                TorvelConfiguration::createModulationsConfiguration()))
        , processor (configuration->createParameterLayout(), TorvelConfiguration::stateType)
    {
        configuration->addNonAudioParameters (processor.state);
    }

    juce::RangedAudioParameter* parameter (const juce::String& id) const { return processor.state.getParameter (id); }

    std::unique_ptr<TorvelConfiguration> configuration;
    StateProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.state;
};

inline juce::String idOf (const juce::AudioProcessorParameter* parameter)
{
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
        return withId->getParameterID();
    return {};
}
} // namespace tf
