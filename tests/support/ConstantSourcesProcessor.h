#pragma once

#include "afw_parameters/AfwPluginProcessor.h"
#include "support/ConstantSources.h"

#include <memory>

namespace tf
{
// The real processor base around a given configuration, its modulation layer fed by constant sources instead of
// modulators. Derived test processors add the units they test.
class ConstantSourcesProcessor : public afw::AfwPluginProcessor
{
public:
    ConstantSourcesProcessor (const juce::Identifier& stateType,
                              std::unique_ptr<afw::ConfigurationDescriptor> configurationToUse, int numSources)
        : afw::AfwPluginProcessor (stateType, std::move (configurationToUse))
    {
        auto owned = std::make_unique<ConstantSources> (numSources);
        sources = owned.get();
        modulationManager.replaceModulationProcessor (std::move (owned));
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    // Sets a host parameter to a plain value (a choice to an index, a switch to 0 or 1).
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = valueTreeState.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    ConstantSources* sources = nullptr;
};
} // namespace tf
