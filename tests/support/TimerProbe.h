#pragma once

#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

namespace tf
{
// A message-thread timer that counts its ticks. A check that another timer of the same period did not fire waits
// for a few of the probe's ticks, not for a fixed time: the timer thread serves timers in the order they fall due.
class TimerProbe : private juce::Timer
{
public:
    explicit TimerProbe (int periodMs) { startTimer (periodMs); }
    ~TimerProbe() override { stopTimer(); }

    // Runs the message loop until the probe has ticked this many more times.
    [[nodiscard]] bool waitForTicks (int count)
    {
        const auto target = ticks + count;
        return pumpUntil ([this, target] { return ticks >= target; });
    }

private:
    void timerCallback() override { ++ticks; }

    int ticks = 0;
};
} // namespace tf
