#pragma once

#include "afw_parameters/ProcessorDescriptor.h"
#include "afw_synth/ModulationsConfiguration.h"

#include <memory>
#include <vector>

namespace afw
{
// Base of a product's configuration: the single route by which descriptors enter the host parameter layout. It
// numbers the modulation destinations as it meets them and, after the product's own groups, appends the parameters
// of the modulation layer. Built and laid out once, on the thread that constructs the processor; read-only after.
class ConfigurationDescriptor
{
public:
    using ParameterLayout = juce::AudioProcessorValueTreeState::ParameterLayout;
    using GroupAttributes = parameters::ProcessorDescriptor::ParameterGroupAttributes;

    ConfigurationDescriptor (const juce::String& name,
                             std::unique_ptr<synth::ModulationsConfiguration> modulationsConfiguration,
                             int numModulationInstances);
    virtual ~ConfigurationDescriptor();

    // The product's groups, each added through addToParameterLayout in the order they shall appear.
    virtual void createParameterLayout (ParameterLayout& layout) = 0;

    // The whole layout: the product's groups, then the modulation layer's. Call it once.
    virtual ParameterLayout createParameterLayout();

    // Adds one instance of the descriptor and registers it (and its destination sliders, when the group takes them).
    void addToParameterLayout (parameters::ProcessorDescriptor* descriptor, ParameterLayout& layout, bool withoutIndex,
                               const GroupAttributes& attributes);

    // Gives a state tree (the live one or a loaded one) every non-automatable value it lacks, at its default.
    void addNonAudioParameters (juce::AudioProcessorValueTreeState& state) const;
    void addNonAudioParameters (juce::ValueTree& tree) const;

    std::unique_ptr<synth::ModulationsConfiguration> modulationsConfiguration;
    // Label of every registered destination, by destination index.
    juce::StringArray destinationLabels;
    // Every descriptor added, in the order of the additions (one added n times is listed n times); not owned.
    std::vector<parameters::ProcessorDescriptor*> descriptors;
    const juce::String name;
    // How many modulation-processor instances get matrix and modulator groups.
    const int numModulationInstances;

private:
    void addModulationParameters (ParameterLayout& layout);

    JUCE_DECLARE_NON_COPYABLE (ConfigurationDescriptor)
};
} // namespace afw
