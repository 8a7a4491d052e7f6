/*
 * Forwards one parameter's changes to a stored function for as long as the object lives, by
 * registering with the state on construction and unregistering on destruction.
 */
#include "afw_parameters/ParameterCallbackManager.h"

namespace afw::parameters
{
ParameterCallbackManager::ParameterCallbackManager (juce::AudioProcessorValueTreeState& stateToUse,
                                                    const juce::String& id, std::function<void (float)> callbackToUse,
                                                    bool notifyNow)
    : parameterID (id)
    , state (stateToUse)
    , callback (std::move (callbackToUse))
{
    state.addParameterListener (parameterID, this);

    // Registering comes first, so a change made in between is not missed, though its value may be
    // heard twice.
    if (notifyNow)
        if (const auto* value = state.getRawParameterValue (parameterID))
            parameterChanged (parameterID, value->load());
}

ParameterCallbackManager::~ParameterCallbackManager()
{
    state.removeParameterListener (parameterID, this);
}

void ParameterCallbackManager::parameterChanged (const juce::String&, float newValue)
{
    if (callback)
        callback (newValue);
}
} // namespace afw::parameters
