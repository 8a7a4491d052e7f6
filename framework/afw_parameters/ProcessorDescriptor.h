#pragma once

#include "afw_parameters/BooleanDescriptor.h"
#include "afw_parameters/ComboBoxDescriptor.h"
#include "afw_parameters/SliderDescriptor.h"
#include "afw_parameters/ValueDescriptor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

namespace afw::parameters
{
// Plain description of one processor's parameters. Entry i of each list is enumerator i of the descriptor class's
// index enumerations; lists are sized first and then filled by index.
class ProcessorDescriptor
{
public:
    struct ParameterGroupAttributes
    {
        juce::String groupId;     // prefixed to parameter IDs when prefixIds is set
        juce::String groupName;   // host group ID, name and separator
        juce::String description; // stored and copied with the group, never read
        bool automatable = true;
        bool modulationDestinations = false;
        bool prefixNames = false; // names become groupName + " - " + name
        bool prefixIds = false;
    };

    ProcessorDescriptor() = default;
    ProcessorDescriptor (const ProcessorDescriptor&) = default;
    ProcessorDescriptor (ProcessorDescriptor&&) = default;
    ProcessorDescriptor& operator= (const ProcessorDescriptor&) = default;
    ProcessorDescriptor& operator= (ProcessorDescriptor&&) = default;
    virtual ~ProcessorDescriptor();

    // Gives the state tree's "NonAudioParameters" child every non-automatable value of this descriptor that it
    // lacks, at its default, named [groupId] + ID (the group id only when the descriptor's own group prefixes IDs).
    // No instance suffix: a descriptor laid out several times shares its values. A stored value always wins.
    virtual void addNonAudioParameters (juce::AudioProcessorValueTreeState& state) const;
    virtual void addNonAudioParameters (juce::ValueTree& stateTree) const;

    // Adds the parameters of one instance to the layout: the sliders, then the on/off parameters, then the choices,
    // inside a group named after the attributes' groupName (at top level, untouched by the flags, when it is
    // empty). IDs are [groupId] + ID + [instance index], names [groupName + " - "] + name. Only the instance
    // counter of the descriptor changes. Go through afw::ConfigurationDescriptor, which also registers the addition.
    virtual void addToParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout, bool withoutIndex,
                                       const ParameterGroupAttributes& attributes);

    // Tells two instances of one descriptor class apart before they enter a layout.
    void appendToIds (const juce::String& suffix);

    std::vector<SliderDescriptor<float>> sliders;
    std::vector<BooleanDescriptor> booleans;
    std::vector<ComboBoxDescriptor> comboBoxes;
    std::vector<ValueDescriptor<bool>> boolValues;
    std::vector<ValueDescriptor<int>> intValues;
    juce::Identifier identifier;
    // One row per addition to a layout, one entry per slider: its modulation destination index, or -1.
    std::vector<std::vector<int>> destinationTable;
    ParameterGroupAttributes groupAttributes;
    int instanceCounter = 0;
};
} // namespace afw::parameters
