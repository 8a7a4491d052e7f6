#pragma once

#include <atomic>
#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>

namespace afw::gui
{
// Connects a control to one host parameter. A change on the message thread reaches the control at once; a change on
// any other thread (host automation arrives on the audio thread) is only stored there, without allocating, posting
// or locking, and reaches the control at the next poll of the message thread, 30 times a second. Writes from the
// control go to the host with gestures. Message thread only, apart from the parameter's notifications.
class PolledParameterAttachment : private juce::AudioProcessorParameter::Listener, private juce::Timer
{
public:
    // `show` gets the parameter's plain value, on the message thread.
    PolledParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> show);
    ~PolledParameterAttachment() override;

    // Shows the parameter's current value.
    void sendInitialUpdate();

    void beginGesture();
    void setValueAsPartOfGesture (float plainValue);
    void endGesture();
    void setValueAsCompleteGesture (float plainValue);

    // Whether a control is writing its parameter on this thread: what other controls show meanwhile follows from
    // that write, not from the host.
    static bool isControlWriting() noexcept;

    juce::RangedAudioParameter& parameter;

    static constexpr int pollingHz = 30;

private:
    void parameterValueChanged (int, float normalisedValue) override;
    void parameterGestureChanged (int, bool) override {}
    void timerCallback() override;
    void showPending();

    std::function<void (float)> show;
    std::atomic<float> lastNormalised{ 0.0f };
    std::atomic<bool> pending{ false };

    JUCE_DECLARE_NON_COPYABLE (PolledParameterAttachment)
};
} // namespace afw::gui
