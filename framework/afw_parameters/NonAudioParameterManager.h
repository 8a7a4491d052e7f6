#pragma once

#include <atomic>
#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace afw::parameters
{
// Binds a juce::Value to one property of the state's "NonAudioParameters" child and reports the value to its owner's
// callback on the message thread. A change made on the message thread (a control's click) is reported before the
// write returns, so whatever the value decides (a tool, a page, a mode) is in place for the very next event; a
// change made on another thread is reported from a posted message. When the whole state is replaced (a plug-in
// state or a preset load, on any thread) it follows the new tree and reports the value found there.
//
// The bound juce::Value is only ever rebound on the message thread: a replacement made on another thread posts the
// rebinding, so it never races with writes from controls.
// Create and destroy managers on the message thread (or before any other thread can reach the state).
class NonAudioParameterManager : public juce::ValueTree::Listener
{
public:
    NonAudioParameterManager (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);
    ~NonAudioParameterManager() override;

    // Replaces the callback; with notifyNow the new one hears the current value at once, on the calling thread.
    void setValueChangedCallback (std::function<void (juce::var)> newCallback, bool notifyNow);

    void valueTreeRedirected (juce::ValueTree& tree) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // Raised after every delivery of the value (whether or not a callback is installed); pollers read and clear it.
    bool readAndClearChanged() noexcept { return changed.exchange (false); }
    bool hasChanged() const noexcept { return changed.load(); }

    // The property itself: reading gives its content (void while absent), assigning writes it into the child.
    juce::Value boundValue;
    const juce::String parameterID;

protected:
    // Guards replacing the callback; callbacks are always run outside it, on a copy, so a callback may replace the
    // manager's own callback or take other locks without risk of deadlock.
    juce::CriticalSection lock;

private:
    // Shared with posted work, which may outlive the manager.
    struct Link
    {
        NonAudioParameterManager* owner = nullptr; // cleared by the destructor (message thread)
        std::atomic<int> generation{ 0 };          // bumped on every replacement; stale posts do nothing
    };

    void bindTo (const juce::ValueTree& stateTree);
    void deliver (const juce::var& value);
    void deliverCurrentValueOnMessageThread();

    std::function<void (juce::var)> callback = [] (juce::var) {};
    juce::AudioProcessorValueTreeState& state;
    juce::ValueTree nonAudioTree;
    const juce::Identifier propertyId;
    std::atomic<bool> changed{ false };
    std::shared_ptr<Link> link;

    JUCE_DECLARE_NON_COPYABLE (NonAudioParameterManager)
};
} // namespace afw::parameters
