#pragma once

#include <juce_dsp/juce_dsp.h>

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>

namespace afw::dsp::sse
{
// Four floats' 2^x, for control values: the nearest whole power of two times a Taylor polynomial of 2^f for the
// remaining |f| <= 0.5, within a few float steps of the exact value (relative error below 1e-6) for |x| < 126.
inline __m128 exp2 (__m128 x) noexcept
{
    x = _mm_max_ps (_mm_min_ps (x, _mm_set1_ps (126.0f)), _mm_set1_ps (-126.0f));
    const auto whole = _mm_cvtps_epi32 (x);
    const auto f = _mm_sub_ps (x, _mm_cvtepi32_ps (whole));

    // ln (2)^k / k!, highest power first.
    constexpr float coefficients[] = { 1.5252734e-5f, 1.5403530e-4f, 1.3333558e-3f, 9.6181291e-3f,
                                       5.5504109e-2f, 2.4022651e-1f, 6.9314718e-1f, 1.0f };
    auto p = _mm_set1_ps (coefficients[0]);
    for (size_t i = 1; i < std::size (coefficients); ++i)
        p = _mm_add_ps (_mm_mul_ps (p, f), _mm_set1_ps (coefficients[i]));

    const auto scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (whole, _mm_set1_epi32 (127)), 23));
    return _mm_mul_ps (p, scale);
}

// Four floats' sin (pi x) for |x| <= 0.5: the Taylor polynomial to x^13 (error below 1e-9 plus float rounding,
// relative to the value: small arguments keep their precision).
inline __m128 sinPi (__m128 x) noexcept
{
    // (-1)^k pi^(2k+1) / (2k+1)!, highest power first.
    constexpr float coefficients[] = { 4.66302806e-4f, -7.37043095e-3f, 8.21458866e-2f, -5.99264529e-1f,
                                       2.55016404e+0f, -5.16771278e+0f, 3.14159265e+0f };
    const auto square = _mm_mul_ps (x, x);
    auto p = _mm_set1_ps (coefficients[0]);
    for (size_t i = 1; i < std::size (coefficients); ++i)
        p = _mm_add_ps (_mm_mul_ps (p, square), _mm_set1_ps (coefficients[i]));
    return _mm_mul_ps (p, x);
}

// Four floats' tan (pi x) for 0 <= x < 0.5, as sin (pi x) / sin (pi (1/2 - x)): both arguments stay exact enough
// that the result keeps a relative error of a few float steps up to the pole.
inline __m128 tanPi (__m128 x) noexcept
{
    return _mm_div_ps (sinPi (x), sinPi (_mm_sub_ps (_mm_set1_ps (0.5f), x)));
}
} // namespace afw::dsp::sse
#endif
