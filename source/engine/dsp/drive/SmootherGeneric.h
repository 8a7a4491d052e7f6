#pragma once

#include "afw_dsp/simd/DoublePair.h"

#include <cmath>

using afw::dsp::DoublePair;

// One-pole smoother that covers 99 % of a jump in its time. The target lives
// with the owner, which passes it to every step. FloatType is float, double
// or DoublePair: a pair smooths two values of the same time at once, lane by
// lane the arithmetic of the scalar step.
template<typename FloatType>
class SmootherGeneric
{
public:
    explicit SmootherGeneric (double initialTimeMs = 20, FloatType initialValue = FloatType (0))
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
        const auto steps = timeMs * 0.001 * sampleRate;
        coefficient = steps > 0 ? (FloatType)(1.0 - std::exp (logConstant / steps)) : (FloatType)1;
        previous = choose (current == FloatType (0), FloatType (1), FloatType (0) - current);
    }

    // One step towards the target; returns the new current value.
    FloatType step (FloatType target) noexcept
    {
        using std::abs;
        const auto next = current + (target - current) * coefficient;

        // Snaps once the steps stall, and before the distance to the target
        // could turn subnormal.
        const auto snap = next == previous || abs (target - next) < FloatType (1.0e-15);
        previous = choose (snap, target, current);
        current = choose (snap, target, next);
        return current;
    }

    FloatType getCurrent() const noexcept { return current; }

private:
    static constexpr double logConstant = -4.605; // ln 0.01

    static FloatType choose (bool condition, FloatType whereTrue, FloatType whereFalse) noexcept
    {
        return condition ? whereTrue : whereFalse;
    }
    template<typename Mask>
    static FloatType choose (Mask condition, FloatType whereTrue, FloatType whereFalse) noexcept
    {
        return select (condition, whereTrue, whereFalse);
    }

    double sampleRate = 44100.0;
    double timeMs;
    FloatType coefficient = FloatType (1);
    FloatType current;
    FloatType previous = FloatType (1);
};
