/*
 * Builds the parameter state from the given layout, with no undo manager, under the given type.
 */
#include "support/StateProcessor.h"

namespace tf
{
StateProcessor::StateProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                                const juce::Identifier& stateType)
    : state (*this, nullptr, stateType, std::move (layout))
{
}

StateProcessor::~StateProcessor() = default;
} // namespace tf
