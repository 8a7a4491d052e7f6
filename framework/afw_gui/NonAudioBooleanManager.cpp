#include "afw_gui/NonAudioBooleanManager.h"

namespace afw::parameters
{
NonAudioBooleanManager::NonAudioBooleanManager (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& id,
                                                juce::Button& buttonToUse, std::function<void (bool)> callbackToUse)
    : NonAudioParameterManager (stateToUse, id)
    , button (&buttonToUse)
{
    // The weak-reference master exists before any other thread could copy a reference to it.
    juce::WeakReference<NonAudioBooleanManager> (this);

    setNewCallback (std::move (callbackToUse));

    // Installed after the first delivery, so showing the stored value writes nothing back.
    buttonToUse.onClick = [this]
    {
        if (auto* b = button.getComponent())
            boundValue = b->getToggleState();
    };
}

NonAudioBooleanManager::~NonAudioBooleanManager()
{
    masterReference.clear();

    // A button that outlives this manager must not call into it.
    if (auto* b = button.getComponent())
        b->onClick = nullptr;
}

void NonAudioBooleanManager::setNewCallback (std::function<void (bool)> newCallback)
{
    {
        const juce::ScopedLock sl (lock);
        callback = std::move (newCallback);
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        installHandler();
        return;
    }

    juce::MessageManager::callAsync (
        [weak = juce::WeakReference<NonAudioBooleanManager> (this)]
        {
            if (auto* manager = weak.get())
                manager->installHandler();
        });
}

void NonAudioBooleanManager::installHandler()
{
    setValueChangedCallback (
        [weak = juce::WeakReference<NonAudioBooleanManager> (this), safeButton = button] (juce::var value)
        {
            if (weak == nullptr || safeButton == nullptr)
                return;

            const auto on = static_cast<bool> (value);
            safeButton->setToggleState (on, juce::sendNotification);

            // The click handling above may have destroyed the manager.
            auto* manager = weak.get();
            if (manager == nullptr)
                return;

            std::function<void (bool)> current;
            {
                const juce::ScopedLock sl (manager->lock);
                current = manager->callback;
            }
            if (current)
                current (on);
        },
        true);
}
} // namespace afw::parameters
