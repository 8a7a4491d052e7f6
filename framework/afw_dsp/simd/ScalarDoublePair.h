#pragma once

#include "afw_dsp/simd/LaneMaths.h"

#include <cmath>

namespace afw::dsp
{
// Two channels' double values as two plain doubles: the pair type of processors without SSE2. It is built and
// tested on every processor, against SseDoublePair where that exists, so the portable build runs checked code.
struct ScalarDoublePair
{
    double l, r;

    ScalarDoublePair() noexcept = default;
    ScalarDoublePair (double x) noexcept
        : l (x)
        , r (x)
    {
    }
    ScalarDoublePair (double left, double right) noexcept
        : l (left)
        , r (right)
    {
    }

    static ScalarDoublePair load (const double* p) noexcept
    {
        return { p[0], p[1] };
    }
    void store (double* p) const noexcept
    {
        p[0] = l;
        p[1] = r;
    }
    static ScalarDoublePair loadAligned (const double* p) noexcept
    {
        return { p[0], p[1] };
    }

    // Each lane rounded toward zero to a whole number (lanes within the int range).
    ScalarDoublePair truncated() const noexcept
    {
        return { (double)(int)l, (double)(int)r };
    }

    ScalarDoublePair truncated (int* two) const noexcept
    {
        two[0] = (int)l;
        two[1] = (int)r;
        return { (double)two[0], (double)two[1] };
    }

    double left() const noexcept
    {
        return l;
    }
    double right() const noexcept
    {
        return r;
    }

    ScalarDoublePair swapped() const noexcept
    {
        return { r, l };
    }

    static ScalarDoublePair interleaveLow (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l, b.l };
    }
    static ScalarDoublePair interleaveHigh (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.r, b.r };
    }

    friend ScalarDoublePair operator+ (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l + b.l, a.r + b.r };
    }
    friend ScalarDoublePair operator- (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l - b.l, a.r - b.r };
    }
    friend ScalarDoublePair operator* (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l * b.l, a.r * b.r };
    }
    friend ScalarDoublePair operator/ (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l / b.l, a.r / b.r };
    }

    friend ScalarDoublePair abs (ScalarDoublePair a) noexcept
    {
        return { std::abs (a.l), std::abs (a.r) };
    }
    friend ScalarDoublePair sqrt (ScalarDoublePair a) noexcept
    {
        return { std::sqrt (a.l), std::sqrt (a.r) };
    }
    friend ScalarDoublePair min (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { b.l < a.l ? b.l : a.l, b.r < a.r ? b.r : a.r };
    }
    friend ScalarDoublePair max (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l < b.l ? b.l : a.l, a.r < b.r ? b.r : a.r };
    }

    struct Mask
    {
        bool l, r;
    };
    friend Mask operator<(ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l < b.l, a.r < b.r };
    }
    friend Mask operator> (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l > b.l, a.r > b.r };
    }
    friend Mask operator<= (ScalarDoublePair a, ScalarDoublePair b) noexcept
    {
        return { a.l <= b.l, a.r <= b.r };
    }
    friend Mask isFinite (ScalarDoublePair a) noexcept
    {
        return { std::isfinite (a.l), std::isfinite (a.r) };
    }
    friend Mask operator&& (Mask a, Mask b) noexcept
    {
        return { a.l && b.l, a.r && b.r };
    }
    friend ScalarDoublePair select (Mask m, ScalarDoublePair whereTrue, ScalarDoublePair whereFalse) noexcept
    {
        return { m.l ? whereTrue.l : whereFalse.l, m.r ? whereTrue.r : whereFalse.r };
    }

    friend ScalarDoublePair exp (ScalarDoublePair x) noexcept
    {
        return { std::exp (x.l), std::exp (x.r) };
    }
};

// Lane-wise equality and either of two conditions.
inline ScalarDoublePair::Mask operator== (ScalarDoublePair a, ScalarDoublePair b) noexcept
{
    return { a.l == b.l, a.r == b.r };
}
inline ScalarDoublePair::Mask operator|| (ScalarDoublePair::Mask a, ScalarDoublePair::Mask b) noexcept
{
    return { a.l || b.l, a.r || b.r };
}

// ln (a / b) and e^x (held within ±87) of both lanes at float accuracy, lane by lane as SseDoublePair's.
inline ScalarDoublePair logOfRatioInFloat (ScalarDoublePair a, ScalarDoublePair b) noexcept
{
    const auto lane = [] (double x, double y) { return (double)((log2 ((float)x) - log2 ((float)y)) * ln2Float); };
    return { lane (a.l, b.l), lane (a.r, b.r) };
}

inline ScalarDoublePair expInFloat (ScalarDoublePair x) noexcept
{
    const auto lane = [] (double y)
    { return (double)exp2WithinRange (laneMin (laneMax ((float)y, -87.0f), 87.0f) * log2OfEFloat); };
    return { lane (x.l), lane (x.r) };
}

// The pair rounded to float in the low lanes of float lanes (zeros above), and back: for a pair's reads of float
// tables.
inline ScalarFloatPair toFloatLanes (ScalarDoublePair x) noexcept
{
    return { (float)x.l, (float)x.r };
}
inline ScalarDoublePair toDoublePair (ScalarFloatPair x) noexcept
{
    return { (double)x.v[0], (double)x.v[1] };
}

inline ScalarFloatPair truncatedToFloatLanes (ScalarDoublePair low, ScalarDoublePair high) noexcept
{
    return { (float)(int)low.l, (float)(int)low.r, (float)(int)high.l, (float)(int)high.r };
}
} // namespace afw::dsp
