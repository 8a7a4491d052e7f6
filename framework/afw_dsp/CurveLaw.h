#pragma once

#include <cmath>

namespace afw::dsp::curve_law
{
// A curved segment moves an accumulator from 0 towards its span: each sample accumulator = accumulator x base +
// increment. A base below 1 (shape 0) takes big steps first, above 1 (shape 1) small steps first; shape 0.5 gives
// exactly 1, a straight line.
inline float base (float shape)
{
    return shape * 0.00029999018f + 0.99985f;
}

// The increment that brings the accumulator to the span about seconds x sampleRate + 1 samples after the start.
// A time of 0 gives the span itself, so the segment ends at once.
inline float increment (float curveBase, float span, float seconds, double sampleRate)
{
    const auto n = static_cast<float> (static_cast<double> (seconds) * sampleRate);
    // The geometric sum 1 + base + ... + base^(n-1), whose limit at base 1 is n.
    const auto sum = curveBase == 1.0f ? n : (1.0f - std::pow (curveBase, n)) / (1.0f - curveBase);
    return span / (sum + 1.0f);
}
} // namespace afw::dsp::curve_law
