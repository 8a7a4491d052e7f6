#pragma once

#include "afw_dsp/simd/FloatPair.h"

#include <iterator>

namespace afw::dsp
{
// Polynomial forms of 2^x, sin (pi x) and tan (pi x) for float lanes (SseFloatPair or ScalarFloatPair), for control
// values that move a bank of filters at once: each lane gives the same bits on either lane type.

// 2^x of each lane: the nearest whole power of two times a Taylor polynomial of 2^f for the remaining |f| <= 0.5,
// within a few float steps of the exact value (relative error below 1e-6) for |x| < 126 (held there).
template<typename Lanes>
Lanes exp2 (Lanes x) noexcept
{
    x = laneMax (laneMin (x, Lanes (126.0f)), Lanes (-126.0f));
    Lanes scale;
    const auto f = x - x.nearestWhole (scale);

    // ln (2)^k / k!, highest power first.
    constexpr float coefficients[] = { 1.5252734e-5f, 1.5403530e-4f, 1.3333558e-3f, 9.6181291e-3f,
                                       5.5504109e-2f, 2.4022651e-1f, 6.9314718e-1f, 1.0f };
    auto p = Lanes (coefficients[0]);
    for (size_t i = 1; i < std::size (coefficients); ++i)
        p = p * f + Lanes (coefficients[i]);
    return p * scale;
}

// sin (pi x) of each lane for |x| <= 0.5: the Taylor polynomial to x^13 (error below 1e-9 plus float rounding,
// relative to the value: small arguments keep their precision).
template<typename Lanes>
Lanes sinPi (Lanes x) noexcept
{
    // (-1)^k pi^(2k+1) / (2k+1)!, highest power first.
    constexpr float coefficients[] = { 4.66302806e-4f, -7.37043095e-3f, 8.21458866e-2f, -5.99264529e-1f,
                                       2.55016404e+0f, -5.16771278e+0f, 3.14159265e+0f };
    const auto square = x * x;
    auto p = Lanes (coefficients[0]);
    for (size_t i = 1; i < std::size (coefficients); ++i)
        p = p * square + Lanes (coefficients[i]);
    return p * x;
}

// tan (pi x) of each lane for 0 <= x < 0.5, as sin (pi x) / sin (pi (1/2 - x)): both arguments stay exact enough
// that the result keeps a relative error of a few float steps up to the pole.
template<typename Lanes>
Lanes tanPi (Lanes x) noexcept
{
    return sinPi (x) / sinPi (Lanes (0.5f) - x);
}
} // namespace afw::dsp
