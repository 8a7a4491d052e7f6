#pragma once

#include <cmath>

// One-pole smoother that covers 99 % of a jump in its time. The target lives
// with the owner, which passes it to every step.
template<typename FloatType>
class SmootherGeneric
{
public:
    explicit SmootherGeneric (FloatType initialTimeMs = 20, FloatType initialValue = 0)
        : timeMs (initialTimeMs)
        , current (initialValue)
    {
        init (sampleRate);
    }

    // Stores the rate and recomputes the coefficient; the previous value is set
    // apart from the current one so that the first step never snaps.
    void init (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        const auto steps = (double)timeMs * 0.001 * sampleRate;
        coefficient = steps > 0 ? (FloatType)(1.0 - std::exp (logConstant / steps)) : (FloatType)1;
        previous = current != 0 ? -current : (FloatType)1;
    }

    // One step towards the target; returns the new current value.
    FloatType step (FloatType target) noexcept
    {
        const auto next = current + (target - current) * coefficient;

        // Snaps once the steps stall, and before the distance to the target
        // could turn subnormal.
        if (next == previous || std::abs (target - next) < (FloatType)1.0e-15)
        {
            current = previous = target;
        }
        else
        {
            previous = current;
            current = next;
        }
        return current;
    }

    FloatType getCurrent() const noexcept { return current; }

private:
    static constexpr double logConstant = -4.605; // ln 0.01

    double sampleRate = 44100.0;
    FloatType timeMs;
    FloatType coefficient = 1;
    FloatType current;
    FloatType previous = 1;
};
