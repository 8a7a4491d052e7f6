#pragma once

#include "afw_dsp/simd/FloatPair.h"
#include "afw_dsp/simd/ScalarDoublePair.h"
#include "afw_dsp/simd/SseDoublePair.h"

namespace afw::dsp
{
// Two channels' double values worked together: in an SSE2 register where there is one, as two doubles elsewhere.
// Both give lane by lane the IEEE operations of scalar double code (their exp and log aside, each within the bound
// its comment states).
#if JUCE_USE_SSE_INTRINSICS
using DoublePair = SseDoublePair;
#else
using DoublePair = ScalarDoublePair;
#endif
} // namespace afw::dsp
