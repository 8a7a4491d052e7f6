#pragma once

// A small section with every kind of entry, laid out by the real layout code in
// a bare processor's parameter state, and a modulation manager stand-in.

#include "afw_parameters/ConfigurationDescriptor.h"
#include "afw_parameters/DescriptorCounts.h"
#include "afw_parameters/ModulationManagerInterface.h"
#include "support/StateProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <set>

namespace mirror_test
{
namespace section
{
enum Sliders
{
    gain,
    cutoff,
    depth
};
enum Booleans
{
    enabled,
    boost
};
enum Choices
{
    mode
};
} // namespace section

// gain is no modulation destination; cutoff and depth are, in that order.
struct Section : afw::parameters::ProcessorDescriptor
{
    using Sliders = section::Sliders;
    using Booleans = section::Booleans;
    using Choices = section::Choices;
    static constexpr afw::parameters::DescriptorCounts counts{ 3, 2, 1, 0, 1 };

    explicit Section (bool prefixIds = false)
    {
        afw::parameters::resizeDescriptorVectors<Section> (*this);
        groupAttributes.groupId = "sec";
        groupAttributes.groupName = "Section";
        groupAttributes.modulationDestinations = true;
        groupAttributes.prefixIds = prefixIds;

        sliders[section::gain].id = "gain";
        sliders[section::gain].isModulationDestination = false;
        sliders[section::cutoff].id = "cutoff";
        sliders[section::cutoff].range = { 20.0f, 20000.0f, 0.0f, 0.3f };
        sliders[section::cutoff].defaultValue = 1000.0f;
        sliders[section::depth].id = "depth";
        sliders[section::depth].range = { -1.0f, 1.0f };
        booleans[section::enabled].id = "enabled";
        booleans[section::boost].id = "boost";
        booleans[section::boost].defaultValue = true;
        comboBoxes[section::mode].id = "mode";
        comboBoxes[section::mode].choices = { "Off", "On", "Sync" };
        intValues[0].id = "steps";
        intValues[0].defaultValue = 4;
        for (auto& s : sliders)
            s.label = s.name = s.id;
        for (auto& b : booleans)
            b.label = b.name = b.id;
        comboBoxes[section::mode].label = comboBoxes[section::mode].name = "mode";
    }
};

// Adds the section `instances` times: without index for 1, else indexed 0, 1, ...
class Configuration : public afw::ConfigurationDescriptor
{
public:
    Configuration (Section& sectionToAdd, int instancesToAdd)
        : afw::ConfigurationDescriptor ("test", makeModulations(), 0)
        , section (sectionToAdd)
        , instances (instancesToAdd)
    {
    }

    using afw::ConfigurationDescriptor::createParameterLayout;

    void createParameterLayout (ParameterLayout& layout) override
    {
        for (int i = 0; i < instances; ++i)
            addToParameterLayout (&section, layout, instances == 1, section.groupAttributes);
    }

private:
    static std::unique_ptr<afw::synth::ModulationsConfiguration> makeModulations()
    {
        juce::OwnedArray<afw::parameters::ProcessorDescriptor> none;
        return std::make_unique<afw::synth::ModulationsConfiguration> (none, std::vector<int>(), 0, nullptr, 0,
                                                                       afw::synth::SampleAndHoldDescriptor());
    }

    Section& section;
    int instances;
};

// The section's parameters in a parameter state.
struct SectionState
{
    explicit SectionState (bool prefixIds = false, int instances = 1)
        : section (prefixIds)
        , configuration (section, instances)
        , processor (makeLayout())
    {
    }

    juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        configuration.createParameterLayout (layout);
        return layout;
    }

    // Sets a parameter to a plain value, as a host or a control would.
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // A slider parameter's plain value (what the mirrors read).
    float value (const juce::String& id) const
    {
        return dynamic_cast<juce::AudioParameterFloat&> (*state.getParameter (id)).get();
    }

    Section section;
    Configuration configuration;
    tf::StateProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.state;
};

// Stand-in for the modulation manager: an assigned destination has its block
// raised by `offset` on the normalised scale (clamped), and every call is
// recorded.
class FakeModulation : public afw::parameters::ModulationManagerInterface
{
public:
    bool isModulated (int destination) override { return assigned.count (destination) > 0; }

    bool modulateSmoothParameter (juce::dsp::AudioBlock<float>& block, int startSample, int destination,
                                  const juce::NormalisableRange<float>& range) override
    {
        ++calls;
        lastStartSample = startSample;
        lastDestination = destination;
        lastRange = &range;

        if (!isModulated (destination))
            return false;

        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                const auto x = range.convertTo0to1 (block.getSample ((int)ch, (int)i));
                block.setSample ((int)ch, (int)i, range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, x + offset)));
            }
        return true;
    }

    std::set<int> assigned;
    float offset = 0.25f;
    int calls = 0;
    int lastStartSample = -1;
    int lastDestination = -1;
    const juce::NormalisableRange<float>* lastRange = nullptr;
};

// Channel 0 of a block, as a vector.
inline std::vector<float> channel0 (const juce::dsp::AudioBlock<float>& block)
{
    std::vector<float> values;
    for (size_t i = 0; i < block.getNumSamples(); ++i)
        values.push_back (block.getSample (0, (int)i));
    return values;
}
} // namespace mirror_test
