#pragma once

#include "afw_dsp/simd/LaneMaths.h"

#if JUCE_USE_SSE_INTRINSICS
namespace afw::dsp::sse
{
// The lane maths on a bare register, for kernels not yet written on the lane type.
inline __m128 exp2 (__m128 x) noexcept
{
    return afw::dsp::exp2 (FloatPair (x)).v;
}

inline __m128 tanPi (__m128 x) noexcept
{
    return afw::dsp::tanPi (FloatPair (x)).v;
}
} // namespace afw::dsp::sse
#endif
