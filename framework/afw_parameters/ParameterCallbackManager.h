#pragma once

#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>

namespace afw::parameters
{
// Calls a function with the plain value of one host parameter on every change, on the thread that made the change
// (host automation, audio or message thread), so the function must be safe there. With notifyNow it also hears the
// current value during construction. An ID that names no parameter of the state is ignored.
class ParameterCallbackManager : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterCallbackManager (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                              std::function<void (float)> callback, bool notifyNow);
    ~ParameterCallbackManager() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    const juce::String parameterID;
    juce::AudioProcessorValueTreeState& state;
    std::function<void (float)> callback;

    JUCE_DECLARE_NON_COPYABLE (ParameterCallbackManager)
};
} // namespace afw::parameters
