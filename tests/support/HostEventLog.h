/*
 * Collects parameter callbacks into one list under a mutex, so that threads can report while a
 * test reads. A test takes the events out, which empties the log, and passes them to the tally.
 * The tally works on that separate list and needs no lock.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <thread>
#include <vector>

namespace tf
{
// What a host hears from the processor's parameters, in order, with the thread each call came from.
class HostEventLog : public juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        begin,
        change,
        end
    };

    // For begin and end events the value is a 0 that carries no meaning.
    struct Event
    {
        Kind kind;
        int parameterIndex;
        float value;
        std::thread::id thread;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // The thread ID is read inside the callback, which runs on the thread that made the
        // change.
        add ({ Kind::change, index, value, std::this_thread::get_id() });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        add ({ Kind::begin, index, 0.0f, std::this_thread::get_id() });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        add ({ Kind::end, index, 0.0f, std::this_thread::get_id() });
    }

    std::vector<Event> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // The exchange leaves an empty list behind, so the next call returns only events added
        // after this one.
        return std::exchange (events, {});
    }

    // How many gestures and value changes a run of events holds, and how many of the changes came outside a gesture.
    struct Tally
    {
        int begins = 0, ends = 0, changes = 0, changesOutsideGestures = 0;
    };

    static Tally tally (const std::vector<Event>& events)
    {
        Tally tally;
        // One flag serves all parameters: begin 3, change 5, end 3 counts no change outside a
        // gesture, though parameter 5 had none. A list that starts in mid-gesture counts its
        // changes as outside until the next begin.
        bool inGesture = false;
        for (const auto& event : events)
        {
            switch (event.kind)
            {
                case Kind::begin:
                    ++tally.begins;
                    inGesture = true;
                    break;
                case Kind::end:
                    ++tally.ends;
                    inGesture = false;
                    break;
                case Kind::change:
                    ++tally.changes;
                    if (!inGesture)
                        ++tally.changesOutsideGestures;
                    break;
            }
        }
        return tally;
    }

private:
    void add (const Event& event)
    {
        // The order of events from different threads is the order in which they get this lock.
        const std::lock_guard<std::mutex> lock (mutex);
        events.push_back (event);
    }

    std::mutex mutex;
    std::vector<Event> events;
};
} // namespace tf
