#pragma once

#include "afw_parameters/NonAudioParameterManager.h"

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

namespace afw::parameters
{
// Binds a toggle button to one non-automatable on/off value both ways: a click writes the button's state into the
// value, and every delivery of the value (a write from code, a restored state, a replaced state) sets the button
// and then tells the owner's callback. Message thread only.
class NonAudioBooleanManager : public NonAudioParameterManager
{
public:
    NonAudioBooleanManager (
        juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::Button& button,
        std::function<void (bool)> callback = [] (bool) {});
    ~NonAudioBooleanManager() override;

    // Replaces the callback; on the message thread the button and the new callback hear the current value before
    // this returns. From another thread the installation is posted.
    void setNewCallback (std::function<void (bool)> newCallback);

private:
    void installHandler();

    juce::Component::SafePointer<juce::Button> button;
    std::function<void (bool)> callback;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NonAudioBooleanManager)
    JUCE_DECLARE_NON_COPYABLE (NonAudioBooleanManager)
};
} // namespace afw::parameters
