/*
 * Gathers descriptors into one host parameter layout and numbers the sliders that can be
 * modulated. Product groups and the modulation layer's groups both go through
 * addToParameterLayout, which registers the descriptor and hands out destination indices. The
 * product's groups must all be in before addModulationParameters runs, because it sizes the matrix
 * and names the assignation groups from the destinations found so far.
 */
#include "afw_parameters/ConfigurationDescriptor.h"

namespace afw
{
namespace
{
// The modulation layer's groups use one text as ID, name and description, and never prefix IDs, so that the
// mirrors rebuild the same IDs from the descriptors' own attributes.
ConfigurationDescriptor::GroupAttributes makeModulationGroup (const juce::String& text, bool automatable,
                                                              bool prefixNames)
{
    ConfigurationDescriptor::GroupAttributes attributes;
    attributes.groupId = text;
    attributes.groupName = text;
    attributes.description = text;
    attributes.automatable = automatable;
    // Sliders in these groups must not become destinations themselves: that would raise the
    // destination count after the matrix was sized from it.
    attributes.modulationDestinations = false;
    attributes.prefixNames = prefixNames;
    attributes.prefixIds = false;
    return attributes;
}
} // namespace

ConfigurationDescriptor::ConfigurationDescriptor (const juce::String& nameToUse,
                                                  std::unique_ptr<synth::ModulationsConfiguration> configuration,
                                                  int numInstances)
    : modulationsConfiguration (std::move (configuration))
    , name (nameToUse)
    , numModulationInstances (numInstances)
{
    // The methods below dereference the configuration without a check, so it must not be null.
    jassert (modulationsConfiguration != nullptr);
}

ConfigurationDescriptor::~ConfigurationDescriptor() = default;

ConfigurationDescriptor::ParameterLayout ConfigurationDescriptor::createParameterLayout()
{
    ParameterLayout layout;
    createParameterLayout (layout);
    addModulationParameters (layout);
    return layout;
}

void ConfigurationDescriptor::addToParameterLayout (parameters::ProcessorDescriptor* descriptor,
                                                    ParameterLayout& layout, bool withoutIndex,
                                                    const GroupAttributes& attributes)
{
    descriptor->addToParameterLayout (layout, withoutIndex, attributes);
    descriptors.push_back (descriptor);

    // One entry per slider: its destination index, or -1 if it has none. With 4 destinations
    // already registered, three sliders of which the first and last are destinations get 4, -1, 5.
    // A row is stored even for a group that takes no destinations, so each addition of the
    // descriptor has its own row.
    std::vector<int> row (descriptor->sliders.size(), -1);

    if (attributes.modulationDestinations)
    {
        auto& modulations = *modulationsConfiguration;

        for (size_t j = 0; j < descriptor->sliders.size(); ++j)
        {
            const auto& slider = descriptor->sliders[j];
            if (!slider.isModulationDestination)
                continue;

            // The descriptor's own label, range and attributes: no group prefix, no instance index.
            destinationLabels.add (slider.label);
            // Label, range and attributes are appended in step with numDestinations, so that one
            // index can serve for all of them.
            modulations.destinationLabels.push_back (slider.label);
            modulations.destinationRanges.push_back (slider.range);
            modulations.destinationAttributes.push_back (slider.attributes);
            row[j] = modulations.numDestinations++;
        }
    }

    descriptor->destinationTable.push_back (std::move (row));
}

void ConfigurationDescriptor::addNonAudioParameters (juce::AudioProcessorValueTreeState& state) const
{
    addNonAudioParameters (state.state);
}

void ConfigurationDescriptor::addNonAudioParameters (juce::ValueTree& tree) const
{
    for (const auto* descriptor : descriptors)
        descriptor->addNonAudioParameters (tree);
}

void ConfigurationDescriptor::addModulationParameters (ParameterLayout& layout)
{
    auto& modulations = *modulationsConfiguration;
    const auto numModulators = modulations.numModulators;
    const auto numDestinations = modulations.numDestinations;
    const auto mode = modulations.assignationMode;

    // One matrix entry per pair of modulator and destination: 4 modulators and 10 destinations
    // make 40. The descriptor is created in every mode, but its parameters join the layout only in
    // mode 0.
    modulations.modMatrixDescriptor = std::make_unique<synth::ModMatrixDescriptor> (
        numModulators * numDestinations, numModulators * modulations.sampleAndHoldPerModulator);

    // Mode 1 adds one assignation group per destination. A higher mode adds that many numbered
    // slots per modulator instead, so 4 modulators in mode 2 give assign0 to assign7. Mode 0 skips
    // this block and uses the matrix below.
    if (auto* assignation = modulations.assignationDescriptor.get(); assignation != nullptr && mode >= 1)
    {
        if (mode == 1)
        {
            // Choice k >= 1 means source k - 1.
            if (!assignation->comboBoxes.empty())
            {
                // With 2 modulators the choices are NONE, MODULATOR0 and MODULATOR1, so choice 2
                // selects source 1.
                juce::StringArray choices{ "NONE" };
                for (int k = 0; k < numModulators; ++k)
                    choices.add ("MODULATOR" + juce::String (k));

                assignation->comboBoxes.front().choices = choices;
            }

            // The label is part of the group ID, so destinations need distinct labels to get
            // distinct groups.
            for (const auto& label : destinationLabels)
                addToParameterLayout (assignation, layout, false, makeModulationGroup ("Mod - " + label, true, true));
        }
        else
        {
            for (int slot = 0; slot < numModulators * mode; ++slot)
                addToParameterLayout (assignation, layout, false,
                                      makeModulationGroup ("assign" + juce::String (slot), true, true));
        }
    }

    for (int instance = 0; instance < numModulationInstances; ++instance)
    {
        if (mode == 0)
            addToParameterLayout (modulations.modMatrixDescriptor.get(), layout, false,
                                  makeModulationGroup ("Matrix" + juce::String (instance), false, false));

        // Group texts end in the instance number, then the copy number: the second copy of a
        // modulator in instance 0 ends in 01.
        for (int j = 0; j < modulations.modulatorDescriptors.size(); ++j)
        {
            auto* modulator = modulations.modulatorDescriptors[j];
            // The list of counts may be shorter than the list of descriptors; a modulator beyond
            // its end counts as 0 and adds no groups.
            const auto count = static_cast<size_t> (j) < modulations.modulatorCounts.size()
                                   ? modulations.modulatorCounts[static_cast<size_t> (j)]
                                   : 0;

            // A modulator without parameters still gets its (empty) groups.
            for (int k = 0; k < count; ++k)
                addToParameterLayout (
                    modulator, layout, false,
                    makeModulationGroup (modulator->identifier.toString() + juce::String (instance) + juce::String (k),
                                         true, false));
        }
    }
}
} // namespace afw
