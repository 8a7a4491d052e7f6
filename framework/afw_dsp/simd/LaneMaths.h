#pragma once

#include "afw_dsp/simd/FloatPair.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Polynomial forms of the maths functions for float lanes, written once for a plain float and for a FloatPair: each
// lane of a FloatPair gets bit for bit what the float form gives its value, so scalar control code and vector kernels
// agree exactly.
namespace afw::dsp
{
// The polynomial with these coefficients, highest power first, at x by Horner's rule.
template<typename V, size_t n>
V polynomial (const float (&coefficients)[n], V x) noexcept
{
    auto p = V (coefficients[0]);
    for (size_t i = 1; i < n; ++i)
        p = p * x + V (coefficients[i]);
    return p;
}

// The nearest whole number n of x (ties to even) and 2^n, for |x| <= 126: adding and taking away 1.5 * 2^23 rounds
// as the processor's conversion does.
inline void splitPowerOfTwo (float x, float& whole, float& power) noexcept
{
    constexpr float roundingShift = 12582912.0f;
    whole = (x + roundingShift) - roundingShift;
    const auto bits = (int32_t)((uint32_t)((int32_t)whole + 127) << 23);
    std::memcpy (&power, &bits, sizeof power);
}

constexpr float ln2Float = 0.693147180559945309f;
constexpr float log2OfEFloat = 1.44269504088896341f;

// x = 2^e m with m between sqrt (1/2) and sqrt 2, for positive normal x: mantissas below sqrt (1/2) (0x3f3504f3)
// borrow an octave.
inline void splitMantissa (float x, float& exponent, float& mantissa) noexcept
{
    int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    const auto e = (bits - 0x3f3504f3) >> 23;
    exponent = (float)e;
    const auto m = (int32_t)((uint32_t)bits - ((uint32_t)e << 23));
    std::memcpy (&mantissa, &m, sizeof mantissa);
}

#if JUCE_USE_SSE_INTRINSICS
inline void splitMantissa (SseFloatPair x, SseFloatPair& exponent, SseFloatPair& mantissa) noexcept
{
    const auto bits = _mm_castps_si128 (x.v);
    const auto e = _mm_srai_epi32 (_mm_sub_epi32 (bits, _mm_set1_epi32 (0x3f3504f3)), 23);
    exponent = SseFloatPair (_mm_cvtepi32_ps (e));
    mantissa = SseFloatPair (_mm_castsi128_ps (_mm_sub_epi32 (bits, _mm_slli_epi32 (e, 23))));
}
#endif

// Other four-lane types: the whole part by the lane type's own rounding, the mantissa lane by lane through the float
// form above.
template<typename V>
void splitPowerOfTwo (V x, V& whole, V& power) noexcept
{
    whole = x.nearestWhole (power);
}

template<typename V>
void splitMantissa (V x, V& exponent, V& mantissa) noexcept
{
    float in[4], exponents[4], mantissas[4];
    x.store (in);
    for (size_t i = 0; i < 4; ++i)
        splitMantissa (in[i], exponents[i], mantissas[i]);
    exponent = V::load (exponents);
    mantissa = V::load (mantissas);
}

// log2 x for positive normal x, within 1e-7 of the exact value (plus rounding): x = 2^e m, and log2 m = 2 / ln 2
// atanh z with z = (m - 1) / (m + 1), |z| < 0.172, by four terms of its series (the first one left out is below 5e-8).
template<typename V>
V log2 (V x) noexcept
{
    V e, m;
    splitMantissa (x, e, m);
    const auto z = (m - V (1.0f)) / (m + V (1.0f));

    constexpr auto c1 = 2.8853900817779268; // 2 / ln 2
    constexpr float coefficients[] = { (float)(c1 / 7.0), (float)(c1 / 5.0), (float)(c1 / 3.0), (float)c1 };
    return e + polynomial (coefficients, z * z) * z;
}

// ln x for positive normal x: log2 x in nepers, within 1e-7 of the exact value (plus rounding).
template<typename V>
V log (V x) noexcept
{
    return log2 (x) * V (ln2Float);
}

// 2^x for |x| <= 126 (callers that hold x tighter themselves): the nearest whole power of two times a Taylor
// polynomial of 2^f for the remaining |f| <= 0.5, within a few float steps of the exact value (relative error below
// 1e-6).
template<typename V>
V exp2WithinRange (V x) noexcept
{
    V whole, power;
    splitPowerOfTwo (x, whole, power);
    const auto f = x - whole;

    // ln (2)^k / k!, highest power first.
    constexpr float coefficients[] = { 1.5252734e-5f, 1.5403530e-4f, 1.3333558e-3f, 9.6181291e-3f,
                                       5.5504109e-2f, 2.4022651e-1f, 6.9314718e-1f, 1.0f };
    return polynomial (coefficients, f) * power;
}

// 2^x, for control values: exp2WithinRange of x held within +-126 (NaN goes to -126).
template<typename V>
V exp2 (V x) noexcept
{
    return exp2WithinRange (laneMax (laneMin (x, V (126.0f)), V (-126.0f)));
}

// sin (pi x) for |x| <= 0.5: the Taylor polynomial to x^13 (error below 1e-9 plus float rounding, relative to the
// value: small arguments keep their precision).
template<typename V>
V sinPi (V x) noexcept
{
    // (-1)^k pi^(2k+1) / (2k+1)!, highest power first.
    constexpr float coefficients[] = { 4.66302806e-4f, -7.37043095e-3f, 8.21458866e-2f, -5.99264529e-1f,
                                       2.55016404e+0f, -5.16771278e+0f, 3.14159265e+0f };
    return polynomial (coefficients, x * x) * x;
}

// tan (pi x) for 0 <= x < 0.5, as sin (pi x) / sin (pi (1/2 - x)): both arguments stay exact enough that the result
// keeps a relative error of a few float steps up to the pole.
template<typename V>
V tanPi (V x) noexcept
{
    return sinPi (x) / sinPi (V (0.5f) - x);
}
} // namespace afw::dsp
