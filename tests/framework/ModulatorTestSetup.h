#pragma once

// A processor on the real processor base whose installed modulator is the framework's modulation processor, built
// from a list of modulator descriptors in assignation mode 0 (weights as host parameters). The layout adds two
// destinations ("cutoff", "level") and the requested sample-and-hold instances. Blocks are generated without
// reading a host playhead, so tests set the tempo and transport atomics directly.

#include "ModulationTestSetup.h"
#include "afw_synth/AfwModulatorWrapper.h"
#include "afw_synth/ModulationProcessor.h"

#include <functional>

namespace modulator_test
{
struct ModulatorEntry
{
    std::function<afw::parameters::ProcessorDescriptor*()> make;
    int count = 1;
};

struct Modulators
{
    std::vector<ModulatorEntry> modulators;
    int sampleAndHoldStages = 0;
};

class Configuration : public afw::ConfigurationDescriptor
{
public:
    explicit Configuration (const Modulators& setup)
        : afw::ConfigurationDescriptor ("test", makeModulations (setup), 1)
        , section (2)
    {
    }

    using afw::ConfigurationDescriptor::createParameterLayout;

    void createParameterLayout (ParameterLayout& layout) override
    {
        addToParameterLayout (&section, layout, true, section.groupAttributes);

        auto& modulations = *modulationsConfiguration;
        for (int stage = 0; stage < modulations.sampleAndHoldPerModulator; ++stage)
        {
            GroupAttributes group;
            group.groupId = group.groupName = "S&H" + juce::String (stage);
            addToParameterLayout (&modulations.sampleAndHoldDescriptor, layout, false, group);
        }
    }

    modulation_test::Destinations section;

private:
    static std::unique_ptr<afw::synth::ModulationsConfiguration> makeModulations (const Modulators& setup)
    {
        juce::OwnedArray<afw::parameters::ProcessorDescriptor> descriptors;
        std::vector<int> counts;

        for (const auto& entry : setup.modulators)
        {
            descriptors.add (entry.make());
            counts.push_back (entry.count);
        }

        return std::make_unique<afw::synth::ModulationsConfiguration> (
            descriptors, counts, 0, nullptr, setup.sampleAndHoldStages, afw::synth::SampleAndHoldDescriptor());
    }
};

class Processor : public afw::AfwPluginProcessor
{
public:
    using Mirror = afw::parameters::ProcessorParameters<modulation_test::Destinations>;

    explicit Processor (const Modulators& setup)
        : afw::AfwPluginProcessor ("ModulatorTestState", std::make_unique<Configuration> (setup))
        , mirror (dynamic_cast<Configuration&> (*configuration).section, valueTreeState, nullptr, {},
                  &modulationManager)
        , plainMirror (dynamic_cast<Configuration&> (*configuration).section, valueTreeState, nullptr, {}, nullptr)
    {
        auto owned = std::make_unique<afw::synth::ModulationProcessor> (valueTreeState,
                                                                        *configuration->modulationsConfiguration);
        modulations = owned.get();
        modulationManager.replaceModulationProcessor (std::move (owned));
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        modulationManager.prepare (spec);
        mirror.prepare (spec);
        plainMirror.prepare (spec);
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    // Sets a host parameter to a plain value (a choice to an index, a switch to 0 or 1).
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = valueTreeState.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void generate (int numSamples) { modulationManager.generateModulations (numSamples); }

    // Channel 0 of modulator m over the last generated block.
    std::vector<float> output (int modulator, int numSamples)
    {
        return modulation_test::channel0 (modulations->getModulationBlock (modulator, numSamples, 0));
    }

    // Generates numBlocks blocks and returns modulator m's output over all of them.
    std::vector<float> render (int modulator, int numBlocks, int samplesPerBlock)
    {
        std::vector<float> values;
        for (int b = 0; b < numBlocks; ++b)
        {
            generate (samplesPerBlock);
            const auto block = output (modulator, samplesPerBlock);
            values.insert (values.end(), block.begin(), block.end());
        }
        return values;
    }

    template<typename P, typename D>
    P& processorOf (int modulator)
    {
        auto* wrapper = dynamic_cast<afw::synth::AfwModulatorWrapper<P, D>*> (modulations->modulators[modulator]);
        jassert (wrapper != nullptr);
        return wrapper->processor;
    }

    afw::synth::ModulationProcessor* modulations = nullptr;
    Mirror mirror;
    Mirror plainMirror;
};

template<typename D, typename... Args>
ModulatorEntry entry (int count, Args... args)
{
    return { [=] { return new D (args...); }, count };
}
} // namespace modulator_test
