#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace tf
{
// Runs the message loop until the condition holds or the time is up; whether it held. Tests wait on what they
// expect rather than for a fixed time, so a loaded machine slows them down instead of failing them.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}
} // namespace tf
