#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace tf
{
// Runs the message loop until the condition holds; whether it held before the deadline. Tests wait on what they
// expect, never for a fixed time: a loaded machine then slows a test down instead of failing it, and the deadline
// only bounds a failure.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// Runs the message loop until every message posted before the call has been delivered: it posts a marker and waits
// for it, since posted messages arrive in order. For a test that checks something did not happen, or that needs a
// posted notification handled; what those deliveries post in turn may still be waiting. Whether the marker arrived
// before the deadline (a message thread that is stuck proves nothing did not happen).
[[nodiscard]] inline bool pumpPostedMessages (int timeoutMs = 10000)
{
    const auto arrived = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([arrived] { arrived->store (true); });
    return pumpUntil ([&arrived] { return arrived->load(); }, timeoutMs);
}
} // namespace tf
