#pragma once

#include "afw_dsp/simd/DoublePair.h"

#include <functional>
#include <vector>

using afw::dsp::DoublePair;

// A saturator's curve sampled at evenly spaced points and read with linear interpolation, inputs held to the
// sampled range: juce::dsp::LookupTableTransform<float>'s table and arithmetic, read for both channels at once.
class CurveTable
{
public:
    // Message thread: samples the curve at numPoints (2 or more) points from minimum to maximum.
    void initialise (const std::function<float (float)>& curve, float minimum, float maximum, size_t numPoints);

    // The curve at each lane's value, as the float table gives it.
    DoublePair processPair (DoublePair x) const noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        auto v = _mm_cvtpd_ps (x.v);
        v = _mm_min_ps (_mm_max_ps (v, lanes.minimumInput), lanes.maximumInput);
        const auto index = _mm_add_ps (_mm_mul_ps (lanes.scaler, v), lanes.offset);
        const auto whole = _mm_cvttps_epi32 (index);
        const auto fraction = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));
        const auto* left = &points[(size_t)_mm_cvtsi128_si32 (whole)];
        const auto* right = &points[(size_t)_mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, _MM_SHUFFLE (1, 1, 1, 1)))];
        const auto x0 = _mm_setr_ps (left[0], right[0], 0.0f, 0.0f);
        const auto x1 = _mm_setr_ps (left[1], right[1], 0.0f, 0.0f);
        return DoublePair (_mm_cvtps_pd (_mm_add_ps (x0, _mm_mul_ps (fraction, _mm_sub_ps (x1, x0)))));
#else
        return { (double)read ((float)x.l), (double)read ((float)x.r) };
#endif
    }

private:
#if !JUCE_USE_SSE_INTRINSICS
    float read (float x) const noexcept
    {
        const auto index = scaler * juce::jlimit (minimumInput, maximumInput, x) + offset;
        const auto whole = (size_t)index;
        const auto fraction = index - (float)whole;
        return points[whole] + fraction * (points[whole + 1] - points[whole]);
    }
#endif

    // The sampled points and a copy of the last, so that the maximum input reads within the table.
    std::vector<float> points;
#if JUCE_USE_SSE_INTRINSICS
    // The four values below in every lane, so that a read loads them as they are.
    struct
    {
        __m128 minimumInput, maximumInput, scaler, offset;
    } lanes{};
#endif
    float minimumInput = 0.0f, maximumInput = 1.0f, scaler = 1.0f, offset = 0.0f;
};
