#pragma once

#include "afw_parameters/ParameterCallbackManager.h"
#include "editor/modulation/AssignGui.h"

#include <atomic>

// Keeps an effect slider's "Min" and "Max" properties (the normalised range its modulation sweeps) equal to the
// destination's minimum and maximum parameters. A change on the message thread is written at once; one from
// another thread (host automation on the audio thread) is only stored, without allocating, posting or locking,
// and written by applyPending on the message thread.
class MappingMatrixGui::AssignGui::MinMaxManager
{
public:
    MinMaxManager (juce::AudioProcessorValueTreeState& state, juce::Slider* effectSlider,
                   const juce::String& minParameterId, const juce::String& maxParameterId);
    ~MinMaxManager();

    // Message thread: writes what arrived from other threads.
    void applyPending();

private:
    struct Bound
    {
        explicit Bound (const juce::Identifier& p)
            : property (p)
        {
        }

        const juce::Identifier property;
        std::atomic<float> value{ 0.0f };
        std::atomic<bool> pending{ false };
    };

    void received (Bound& bound, float value);
    void apply (Bound& bound);

    juce::Component::SafePointer<juce::Slider> slider;
    Bound minimum, maximum;
    // Last, so they stop calling before the rest goes.
    juce::OwnedArray<afw::parameters::ParameterCallbackManager> callbacks;

    JUCE_DECLARE_NON_COPYABLE (MinMaxManager)
};
