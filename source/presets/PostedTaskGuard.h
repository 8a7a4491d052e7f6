#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Lets an object post work to the message thread that does nothing once the
// object is gone, whichever thread destroys it. A task runs while holding the
// guard's lock, so revoke() (the owner's first step of destruction) waits for a
// task that is already running and makes every later one a no-op.
class PostedTaskGuard
{
public:
    PostedTaskGuard() = default;
    ~PostedTaskGuard();

    // Queues the task on the message thread; it runs only if the guard has not
    // been revoked by then.
    void post (std::function<void()> task) const;

    // After this returns no task of this guard is running (on another thread)
    // and none will run. Safe to call from any thread and more than once.
    void revoke();

private:
    struct State
    {
        juce::CriticalSection lock;
        bool alive = true;
    };

    std::shared_ptr<State> state = std::make_shared<State>();

    JUCE_DECLARE_NON_COPYABLE (PostedTaskGuard)
};
