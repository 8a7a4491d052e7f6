#pragma once

#include "afw_parameters/BooleanDescriptor.h"
#include "afw_parameters/ComboBoxDescriptor.h"
#include "afw_parameters/SliderDescriptor.h"
#include "afw_parameters/ValueDescriptor.h"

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
