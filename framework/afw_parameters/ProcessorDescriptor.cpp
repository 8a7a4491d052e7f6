/*
 * Carries a descriptor's records into the plug-in's state by two routes. Host parameters are
 * converted and added to a layout, numbered by the instance counter, while bool and int values
 * become properties of a child tree. Both routes edit copies of the records, whereas appendToIds
 * changes the stored IDs and so must run before either.
 */
#include "afw_parameters/ProcessorDescriptor.h"

#include "afw_parameters/DescriptorToParameter.h"
#include "afw_parameters/NonAudioParameter.h"

namespace afw::parameters
{
ProcessorDescriptor::~ProcessorDescriptor() = default;

void ProcessorDescriptor::appendToIds (const juce::String& suffix)
{
    auto append = [&suffix] (auto& records)
    {
        for (auto& record : records)
            record.id += suffix;
    };

    append (sliders);
    append (booleans);
    append (comboBoxes);
    append (boolValues);
    append (intValues);
}

void ProcessorDescriptor::addNonAudioParameters (juce::AudioProcessorValueTreeState& state) const
{
    addNonAudioParameters (state.state);
}

void ProcessorDescriptor::addNonAudioParameters (juce::ValueTree& stateTree) const
{
    auto nonAudioTree = stateTree.getOrCreateChildWithName (sNonAudioParametersId, nullptr);

    auto addAll = [&] (const auto& values)
    {
        for (auto value : values)
        {
            // The prefix comes from the descriptor's own group, not from the attributes handed to
            // addToParameterLayout.
            if (groupAttributes.prefixIds)
                value.id = groupAttributes.groupId + value.id;

            addNonAudioParameter (nonAudioTree, value);
        }
    };

    addAll (boolValues);
    addAll (intValues);
}

void ProcessorDescriptor::addToParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                                bool withoutIndex, const ParameterGroupAttributes& attributes)
{
    const auto& groupName = attributes.groupName;
    const auto useGroup = groupName.isNotEmpty();
    // The group's separator is its name too.
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> (groupName, groupName, groupName);
    // The counter's value before this addition: "gain" becomes "gain0" the first time and "gain1"
    // the second.
    const auto instanceSuffix = withoutIndex ? juce::String() : juce::String (instanceCounter);

    auto addAll = [&] (const auto& records)
    {
        // Taken by value, so the next addition starts from the bare ID instead of one already
        // suffixed.
        for (auto record : records)
        {
            record.id += instanceSuffix;

            if (!useGroup)
            {
                layout.add (descriptorToParameter (record));
                continue;
            }

            if (attributes.prefixIds)
                record.id = attributes.groupId + record.id;

            if (attributes.prefixNames)
                record.name = groupName + " - " + record.name;

            // Can only switch automation off; when the group is automatable, each record keeps its
            // own flag.
            if (!attributes.automatable)
                record.attributes = record.attributes.withAutomatable (false);

            group->addChild (descriptorToParameter (record));
        }
    };

    addAll (sliders);
    addAll (booleans);
    addAll (comboBoxes);

    if (useGroup)
        layout.add (std::move (group));

    // Advances even when no index was used, so a later indexed addition skips that number.
    ++instanceCounter;
}
} // namespace afw::parameters
