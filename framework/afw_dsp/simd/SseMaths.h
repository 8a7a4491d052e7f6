#pragma once

#include "afw_dsp/simd/FloatLaneMaths.h"

#if JUCE_USE_SSE_INTRINSICS
namespace afw::dsp::sse
{
// The lane maths for code that holds its values in SSE registers.
inline __m128 exp2 (__m128 x) noexcept
{
    return afw::dsp::exp2 (SseFloatPair (x)).v;
}

inline __m128 sinPi (__m128 x) noexcept
{
    return afw::dsp::sinPi (SseFloatPair (x)).v;
}

inline __m128 tanPi (__m128 x) noexcept
{
    return afw::dsp::tanPi (SseFloatPair (x)).v;
}
} // namespace afw::dsp::sse
#endif
