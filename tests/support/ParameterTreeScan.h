#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace tf
{
// What a host sees of a parameter tree, one line per node in tree order:
//   a group:      "[<group ID>|<group name>]"        (its contents follow, indented by two blanks)
//   a parameter:  "<parameter ID>|<name>"            plus "|<choice>,<choice>..." for a choice parameter
//                                                    plus "|not automatable" when the host may not automate it
std::vector<std::string> describeParameterTree (const juce::AudioProcessorParameterGroup& root);

// Every parameter ID that occurs more than once in the tree (once each, in order of first repetition).
juce::StringArray findDuplicateParameterIds (const juce::AudioProcessorParameterGroup& root);
} // namespace tf
