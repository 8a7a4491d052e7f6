#pragma once

#include "afw_parameters/AfwPluginProcessor.h"
#include "afw_synth/ModulatorInterface.h"
#include "engine/Config.h"

#include <array>
#include <memory>
#include <vector>

namespace tf
{
// Seven modulation sources that each hold a settable constant.
class ConstantSources : public afw::synth::ModulatorInterface
{
public:
    juce::dsp::AudioBlock<float> getModulationBlock (int source, int numSamples, int startSample) override
    {
        return juce::dsp::AudioBlock<float> (buffers[(size_t)source])
            .getSubBlock ((size_t)startSample, (size_t)numSamples);
    }

    void generate (int numSamples) override
    {
        for (size_t k = 0; k < buffers.size(); ++k)
            for (int channel = 0; channel < buffers[k].getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (buffers[k].getWritePointer (channel), values[k], numSamples);
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        for (auto& buffer : buffers)
            buffer.setSize ((int)spec.numChannels, (int)spec.maximumBlockSize);
    }

    void trigger() override {}
    void stop() override {}
    void reset() override {}

    std::array<float, TorvelConfiguration::numModulationSources> values{};

private:
    std::array<juce::AudioBuffer<float>, TorvelConfiguration::numModulationSources> buffers;
};

// The processor base with the product's real configuration and modulation layer in replace
// mode, owning one effect unit built on its parameter state. Preparing prepares the
// modulation layer and the unit, then brings the unit's mirror in line with the parameters,
// as the product does after construction. Each block starts with startBlock.
template<typename Unit>
class UnitTestProcessor : public afw::AfwPluginProcessor
{
public:
    UnitTestProcessor()
        : afw::AfwPluginProcessor (
              TorvelConfiguration::stateType,
              std::make_unique<TorvelConfiguration> (TorvelConfiguration::stateType,
                                                     TorvelConfiguration::createModulationsConfiguration()))
    {
        auto owned = std::make_unique<ConstantSources>();
        sources = owned.get();
        modulationManager.replaceModulationProcessor (std::move (owned));
        unit = std::make_unique<Unit> (valueTreeState);
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        unit->prepare (spec);
        modulationManager.prepare (spec);
        modulationManager.setModulationReplaceParameter (true);
        unit->forceUpdate();
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    // Generates the modulation sources for the coming block.
    void startBlock (int numSamples) { modulationManager.generateModulations (numSamples); }

    // Sets a host parameter to a plain value.
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = valueTreeState.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // Maps destination d onto source s (0 to 6; -1 for none) over the whole range.
    void assign (int destination, int source)
    {
        set ("assignationAssign" + juce::String (destination), (float)(source + 1));
    }

    // Sets every parameter to its value and snaps the unit's ramps there.
    void setAll (const std::vector<std::pair<juce::String, float>>& values)
    {
        for (const auto& [id, value] : values)
            set (id, value);
        unit->forceUpdate();
    }

    ConstantSources* sources = nullptr;
    std::unique_ptr<Unit> unit;
};
} // namespace tf
