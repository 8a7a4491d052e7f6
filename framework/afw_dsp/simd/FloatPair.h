#pragma once

#include "afw_dsp/simd/ScalarFloatPair.h"
#include "afw_dsp/simd/SseFloatPair.h"

namespace afw::dsp
{
// Float lanes for recursive filters that run a stereo pair (or two filters of one) sample by sample: an SSE register
// where there is one, four plain floats elsewhere. Both give lane by lane the IEEE operations of scalar float code.
#if JUCE_USE_SSE_INTRINSICS
using FloatPair = SseFloatPair;
#else
using FloatPair = ScalarFloatPair;
#endif

// a > b ? a : b and a < b ? a : b: b where a is NaN. Kernels written once for a float and for a lane type take these.
inline float laneMax (float a, float b) noexcept
{
    return a > b ? a : b;
}
inline float laneMin (float a, float b) noexcept
{
    return a < b ? a : b;
}

// Two channels side by side (left, right, left, right...) for loops that step a stereo pair through lanes; `pairs`
// holds 2 * length values.
template<typename Lanes = FloatPair>
void interleavePairs (const float* left, const float* right, float* pairs, size_t length) noexcept
{
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
    {
        const auto l = Lanes::load (left + i), r = Lanes::load (right + i);
        Lanes::interleaveLow (l, r).store (pairs + 2 * i);
        Lanes::interleaveHigh (l, r).store (pairs + 2 * i + 4);
    }
    for (; i < length; ++i)
    {
        pairs[2 * i] = left[i];
        pairs[2 * i + 1] = right[i];
    }
}

template<typename Lanes = FloatPair>
void deinterleavePairs (const float* pairs, float* left, float* right, size_t length) noexcept
{
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
    {
        const auto first = Lanes::load (pairs + 2 * i), second = Lanes::load (pairs + 2 * i + 4);
        Lanes::evenLanes (first, second).store (left + i);
        Lanes::oddLanes (first, second).store (right + i);
    }
    for (; i < length; ++i)
    {
        left[i] = pairs[2 * i];
        right[i] = pairs[2 * i + 1];
    }
}
} // namespace afw::dsp
