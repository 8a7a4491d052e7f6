#pragma once

#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace tf
{
// A client of a time-slice thread that counts the turns it is given, at a period of its own. A check that another
// client of that thread did nothing waits until the thread has served the probe a few times, not for a fixed time: a
// starved thread then makes the test wait instead of letting it pass unwatched.
class TimeSliceProbe : private juce::TimeSliceClient
{
public:
    TimeSliceProbe (juce::TimeSliceThread& threadToUse, int periodMs)
        : thread (threadToUse)
        , period (periodMs)
    {
        thread.addTimeSliceClient (this);
    }

    ~TimeSliceProbe() override { thread.removeTimeSliceClient (this); }

    // Runs the message loop until the thread has given the probe this many more turns.
    [[nodiscard]] bool waitForTurns (int count)
    {
        const auto target = turns.load() + count;
        return pumpUntil ([this, target] { return turns.load() >= target; });
    }

private:
    int useTimeSlice() override
    {
        ++turns;
        return period;
    }

    juce::TimeSliceThread& thread;
    const int period;
    std::atomic<int> turns{ 0 };
};
} // namespace tf
