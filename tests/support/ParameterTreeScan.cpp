/*
 * Walks a parameter group recursively, either to write its nodes as indented text or to find
 * repeated IDs. Both take IDs from the same helper, so a parameter without one appears as an empty
 * string in either result. The root group gets no line of its own, only its contents do.
 */
#include "support/ParameterTreeScan.h"

namespace tf
{
namespace
{
juce::String idOf (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
        return withId->getParameterID();

    return {};
}

void describe (const juce::AudioProcessorParameterGroup& group, const juce::String& indent,
               std::vector<std::string>& lines)
{
    for (const auto* node : group)
    {
        // A node holds either a group or a parameter, so past this branch getParameter() is not
        // null.
        if (const auto* subgroup = node->getGroup())
        {
            lines.push_back ((indent + "[" + subgroup->getID() + "|" + subgroup->getName() + "]").toStdString());
            describe (*subgroup, indent + "  ", lines);
            continue;
        }

        auto* parameter = node->getParameter();
        // 1024 is the longest name accepted, large enough that ordinary names are not cut.
        auto line = indent + idOf (*parameter) + "|" + parameter->getName (1024);

        if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter))
            line << "|" << choice->choices.joinIntoString (",");

        if (!parameter->isAutomatable())
            line << "|not automatable";

        lines.push_back (line.toStdString());
    }
}
} // namespace

std::vector<std::string> describeParameterTree (const juce::AudioProcessorParameterGroup& root)
{
    std::vector<std::string> lines;
    describe (root, {}, lines);
    return lines;
}

juce::StringArray findDuplicateParameterIds (const juce::AudioProcessorParameterGroup& root)
{
    juce::StringArray seen, duplicates;

    for (const auto* parameter : root.getParameters (true))
    {
        const auto id = idOf (*parameter);

        // IDs a, b, a, b, a give the duplicates a, b: the third a is already listed.
        if (seen.contains (id))
            duplicates.addIfNotAlreadyThere (id);
        else
            seen.add (id);
    }

    return duplicates;
}
} // namespace tf
