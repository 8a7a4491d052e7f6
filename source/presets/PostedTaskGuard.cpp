/*
 * Runs posted tasks under a lock shared with revoke(), after checking the flag that revoke()
 * clears.
 */
#include "presets/PostedTaskGuard.h"

PostedTaskGuard::~PostedTaskGuard()
{
    revoke();
}

void PostedTaskGuard::post (std::function<void()> task) const
{
    // Captures the state weakly and never this, since the guard may be gone when the message
    // arrives.
    juce::MessageManager::callAsync (
        [weakState = std::weak_ptr<State> (state), task = std::move (task)]
        {
            // The state outlives the owner while a task holds it.
            const auto strongState = weakState.lock();
            if (strongState == nullptr)
                return;

            const juce::ScopedLock sl (strongState->lock);
            if (strongState->alive)
                task();
        });
}

void PostedTaskGuard::revoke()
{
    const juce::ScopedLock sl (state->lock);
    state->alive = false;
}
