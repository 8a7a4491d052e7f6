#pragma once

#include "HexagonTestProcessor.h"

#include <mutex>
#include <thread>
#include <vector>

namespace tf
{
// The unit vector of hexagon axis k: axis 0 at -120 degrees, then clockwise (y downwards) in 60 degree steps.
inline juce::Point<float> axisDirection (int axis)
{
    const auto angle = juce::MathConstants<double>::pi * ((double)axis / 3.0 - 2.0 / 3.0);
    return { (float)std::cos (angle), (float)std::sin (angle) };
}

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

    struct Event
    {
        Kind kind;
        int parameterIndex;
        float value;
        std::thread::id thread;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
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
        return std::exchange (events, {});
    }

private:
    void add (const Event& event)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        events.push_back (event);
    }

    std::mutex mutex;
    std::vector<Event> events;
};
} // namespace tf
