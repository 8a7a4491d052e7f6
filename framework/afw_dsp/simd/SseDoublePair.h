#pragma once

#include "afw_dsp/simd/SseFloatPair.h"

#include <juce_dsp/juce_dsp.h>

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>

namespace afw::dsp
{
// Two channels' double values in one SSE2 register. Each operation is lane by lane the IEEE operation of scalar double
// code, so a pair gives bit for bit what each channel run alone gives. The drive's characters keep their double
// precision (their 10 and 20 Hz filters need it) and still run both channels at once.
struct SseDoublePair
{
    __m128d v;

    SseDoublePair() noexcept = default;
    SseDoublePair (double x) noexcept
        : v (_mm_set1_pd (x))
    {
    }
    SseDoublePair (double left, double right) noexcept
        : v (_mm_setr_pd (left, right))
    {
    }
    explicit SseDoublePair (__m128d x) noexcept
        : v (x)
    {
    }

    // Two adjacent doubles, left first.
    static SseDoublePair load (const double* p) noexcept
    {
        return SseDoublePair (_mm_loadu_pd (p));
    }
    void store (double* p) const noexcept
    {
        _mm_storeu_pd (p, v);
    }

    double left() const noexcept
    {
        return _mm_cvtsd_f64 (v);
    }
    double right() const noexcept
    {
        return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
    }

    friend SseDoublePair operator+ (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_add_pd (a.v, b.v));
    }
    friend SseDoublePair operator- (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_sub_pd (a.v, b.v));
    }
    friend SseDoublePair operator* (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_mul_pd (a.v, b.v));
    }
    friend SseDoublePair operator/ (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_div_pd (a.v, b.v));
    }

    friend SseDoublePair abs (SseDoublePair a) noexcept
    {
        return SseDoublePair (_mm_andnot_pd (_mm_set1_pd (-0.0), a.v));
    }
    // As std::min (a, b) and std::max (a, b): b where the comparison with a NaN fails.
    friend SseDoublePair min (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_min_pd (b.v, a.v));
    }
    friend SseDoublePair max (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_max_pd (b.v, a.v));
    }

    // Lane-wise conditions and a choice by them.
    struct Mask
    {
        __m128d m;
    };
    friend Mask operator<(SseDoublePair a, SseDoublePair b) noexcept
    {
        return { _mm_cmplt_pd (a.v, b.v) };
    }
    friend Mask operator> (SseDoublePair a, SseDoublePair b) noexcept
    {
        return { _mm_cmpgt_pd (a.v, b.v) };
    }
    friend Mask operator<= (SseDoublePair a, SseDoublePair b) noexcept
    {
        return { _mm_cmple_pd (a.v, b.v) };
    }
    friend Mask isFinite (SseDoublePair a) noexcept
    {
        return { _mm_cmpeq_pd (_mm_sub_pd (a.v, a.v), _mm_setzero_pd()) };
    }
    friend Mask operator&& (Mask a, Mask b) noexcept
    {
        return { _mm_and_pd (a.m, b.m) };
    }
    friend SseDoublePair select (Mask m, SseDoublePair whereTrue, SseDoublePair whereFalse) noexcept
    {
        return SseDoublePair (_mm_or_pd (_mm_and_pd (m.m, whereTrue.v), _mm_andnot_pd (m.m, whereFalse.v)));
    }

    // e^x of both lanes, within 3e-10 of it relative for |x| <= 700 (held there): far below what a float output
    // resolves, at half the cost of the library's exp.
    friend SseDoublePair exp (SseDoublePair x) noexcept
    {
        x = min (max (x, SseDoublePair (-700.0)), SseDoublePair (700.0));
        const auto k = _mm_cvtpd_epi32 (_mm_mul_pd (x.v, _mm_set1_pd (1.4426950408889634)));
        const auto r = reducedByLn2 (x, SseDoublePair (_mm_cvtepi32_pd (k)));
        const auto biased = _mm_unpacklo_epi32 (_mm_add_epi32 (k, _mm_set1_epi32 (1023)), _mm_setzero_si128());
        return expPolynomial (r) * SseDoublePair (_mm_castsi128_pd (_mm_slli_epi64 (biased, 52)));
    }

    // ln x of both lanes for positive normal x, within 2e-11 of it absolute.
    friend SseDoublePair log (SseDoublePair x) noexcept
    {
        const auto bits = _mm_castpd_si128 (x.v);
        const auto exponents = _mm_shuffle_epi32 (_mm_srli_epi64 (bits, 52), _MM_SHUFFLE (3, 3, 2, 0));
        auto e = SseDoublePair (_mm_sub_pd (_mm_cvtepi32_pd (exponents), _mm_set1_pd (1023.0)));
        const auto mantissa = _mm_and_si128 (bits, _mm_set1_epi64x (0x000FFFFFFFFFFFFFLL));
        auto m = SseDoublePair (_mm_castsi128_pd (_mm_or_si128 (mantissa, _mm_set1_epi64x (0x3FF0000000000000LL))));
        const auto above = m > SseDoublePair (1.4142135623730951);
        m = select (above, m * SseDoublePair (0.5), m);
        e = e + select (above, SseDoublePair (1.0), SseDoublePair (0.0));
        return logOfMantissa (e, m);
    }

private:
    // x - k ln 2 in two parts (Cody and Waite), so that the reduction itself loses nothing.
    static SseDoublePair reducedByLn2 (SseDoublePair x, SseDoublePair k) noexcept
    {
        return x - k * SseDoublePair (0.6931471803691238) - k * SseDoublePair (1.9082149292705877e-10);
    }

    // e^r for |r| <= ln 2 / 2: its Taylor polynomial of degree 8.
    static SseDoublePair expPolynomial (SseDoublePair r) noexcept
    {
        auto p = SseDoublePair (1.0 / 40320.0);
        for (auto c : { 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0 })
            p = p * r + SseDoublePair (c);
        return p;
    }

    // e ln 2 + ln m for m within sqrt (1/2) .. sqrt 2, through s = (m - 1) / (m + 1):
    // ln m = 2 (s + s^3 / 3 + s^5 / 5 + ...), |s| <= 0.172, to s^11.
    static SseDoublePair logOfMantissa (SseDoublePair e, SseDoublePair m) noexcept
    {
        const auto s = (m - SseDoublePair (1.0)) / (m + SseDoublePair (1.0));
        const auto z = s * s;
        auto p = SseDoublePair (1.0 / 11.0);
        for (auto c : { 1.0 / 9.0, 1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0 })
            p = p * z + SseDoublePair (c);
        const auto twoS = s + s;
        return e * SseDoublePair (0.6931471803691238)
               + (e * SseDoublePair (1.9082149292705877e-10) + (twoS + twoS * z * p));
    }
};

// Logarithms and exponentials of both lanes at float accuracy, for gains that reach a float output: within about
// 3e-7 (relative for the exponential, absolute for the logarithm), -130 dB, and without a division. Each works
// through four float lanes.
namespace floatLanes
{
// The constants below, each in four lanes. They are not const on purpose, and nothing writes them: a constant the
// compiler knows it builds from a scalar on each use once registers run short (two instructions), while these it
// reads from memory by the instruction that uses them.
enum Constant : size_t
{
    half,
    rootHalf,
    one,
    ln2Low,
    ln2High,
    lowestExponent,
    highestExponent,
    log2OfE,
    logTerms,                // nine, highest power first
    expTerms = logTerms + 9, // six, highest power first
    numConstants = expTerms + 6
};

#define FLOAT_LANES_4(x)                                                                                               \
    {                                                                                                                  \
        x, x, x, x                                                                                                     \
    }
alignas (16) inline float constants[numConstants][4] = {
    FLOAT_LANES_4 (0.5f),
    FLOAT_LANES_4 (0.70710678f),
    FLOAT_LANES_4 (1.0f),
    FLOAT_LANES_4 (-2.12194440e-4f),
    FLOAT_LANES_4 (0.693359375f),
    FLOAT_LANES_4 (-87.0f),
    FLOAT_LANES_4 (87.0f),
    FLOAT_LANES_4 (1.44269504088896341f),
    FLOAT_LANES_4 (7.0376836292e-2f),
    FLOAT_LANES_4 (-1.1514610310e-1f),
    FLOAT_LANES_4 (1.1676998740e-1f),
    FLOAT_LANES_4 (-1.2420140846e-1f),
    FLOAT_LANES_4 (1.4249322787e-1f),
    FLOAT_LANES_4 (-1.6668057665e-1f),
    FLOAT_LANES_4 (2.0000714765e-1f),
    FLOAT_LANES_4 (-2.4999993993e-1f),
    FLOAT_LANES_4 (3.3333331174e-1f),
    FLOAT_LANES_4 (1.9875691500e-4f),
    FLOAT_LANES_4 (1.3981999507e-3f),
    FLOAT_LANES_4 (8.3334519073e-3f),
    FLOAT_LANES_4 (4.1665795894e-2f),
    FLOAT_LANES_4 (1.6666665459e-1f),
    FLOAT_LANES_4 (5.0000001201e-1f),
};
#undef FLOAT_LANES_4

inline __m128 lanes (size_t constant) noexcept
{
    return _mm_load_ps (constants[constant]);
}

// ln of four positive floats (the largest finite, or infinity, read as about 89): the exponent, and ln (1 + f) of the
// mantissa 1 + f within sqrt (1/2) .. sqrt 2 as f - f^2 / 2 + f^3 P (f), P the Cephes single-precision polynomial.
inline __m128 log (__m128 x) noexcept
{
    const auto bits = _mm_castps_si128 (x);
    auto e = _mm_cvtepi32_ps (_mm_sub_epi32 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (126)));
    const auto mantissa = _mm_or_ps (_mm_castsi128_ps (_mm_and_si128 (bits, _mm_set1_epi32 (0x007FFFFF))),
                                     lanes (half)); // x / 2^e, within 0.5 .. 1
    const auto below = _mm_cmplt_ps (mantissa, lanes (rootHalf));
    e = _mm_sub_ps (e, _mm_and_ps (below, lanes (one)));
    const auto f = _mm_add_ps (_mm_sub_ps (mantissa, lanes (one)), _mm_and_ps (below, mantissa));
    const auto z = _mm_mul_ps (f, f);

    // P by pairs of terms (Estrin's scheme): four dependent steps instead of eight, as the result feeds a follower
    // sample by sample.
    const auto pairOf = [&f] (size_t term) { return _mm_add_ps (_mm_mul_ps (lanes (term), f), lanes (term + 1)); };
    const auto z2 = _mm_mul_ps (z, z);
    const auto high = _mm_add_ps (_mm_mul_ps (pairOf (logTerms), z), pairOf (logTerms + 2));
    const auto low = _mm_add_ps (_mm_mul_ps (pairOf (logTerms + 4), z), pairOf (logTerms + 6));
    const auto p = _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (high, z2), low), f), lanes (logTerms + 8));

    auto y = _mm_mul_ps (_mm_mul_ps (p, f), z);
    y = _mm_add_ps (y, _mm_mul_ps (e, lanes (ln2Low)));
    y = _mm_sub_ps (y, _mm_mul_ps (z, lanes (half)));
    return _mm_add_ps (_mm_add_ps (f, y), _mm_mul_ps (e, lanes (ln2High)));
}

// e^x of four floats, held within ±87 so that the result stays normal: x = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 in
// two parts) and e^r as 1 + r + r^2 Q (r), Q the Cephes single-precision polynomial.
inline __m128 exp (__m128 x) noexcept
{
    x = _mm_min_ps (_mm_max_ps (x, lanes (lowestExponent)), lanes (highestExponent));
    const auto k = _mm_cvtps_epi32 (_mm_mul_ps (x, lanes (log2OfE)));
    const auto kf = _mm_cvtepi32_ps (k);
    const auto r = _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (kf, lanes (ln2High))), _mm_mul_ps (kf, lanes (ln2Low)));

    // Q by pairs of terms (Estrin's scheme), three dependent steps instead of five.
    const auto pairOf = [&r] (size_t term) { return _mm_add_ps (_mm_mul_ps (lanes (term), r), lanes (term + 1)); };
    const auto r2 = _mm_mul_ps (r, r);
    const auto q = _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (pairOf (expTerms), r2), pairOf (expTerms + 2)), r2),
                               pairOf (expTerms + 4));

    const auto y = _mm_add_ps (_mm_add_ps (_mm_mul_ps (q, r2), r), lanes (one));
    return _mm_mul_ps (y, _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (k, _mm_set1_epi32 (127)), 23)));
}
} // namespace floatLanes

// ln (a / b) of both lanes for positive a and b within float range, both logarithms in one go.
inline SseDoublePair logOfRatioInFloat (SseDoublePair a, SseDoublePair b) noexcept
{
    const auto both = floatLanes::log (_mm_movelh_ps (_mm_cvtpd_ps (a.v), _mm_cvtpd_ps (b.v)));
    return SseDoublePair (_mm_cvtps_pd (_mm_sub_ps (both, _mm_movehl_ps (both, both))));
}

// e^x of both lanes, held within ±87.
inline SseDoublePair expInFloat (SseDoublePair x) noexcept
{
    return SseDoublePair (_mm_cvtps_pd (floatLanes::exp (_mm_cvtpd_ps (x.v))));
}

// The pair rounded to float in the low lanes of a float register (zeros above), and back: for a pair's reads of
// float tables.
inline SseFloatPair toFloatLanes (SseDoublePair x) noexcept
{
    return SseFloatPair (_mm_cvtpd_ps (x.v));
}
inline SseDoublePair toDoublePair (SseFloatPair x) noexcept
{
    return SseDoublePair (_mm_cvtps_pd (x.v));
}

// Lane-wise equality and either of two conditions.
inline SseDoublePair::Mask operator== (SseDoublePair a, SseDoublePair b) noexcept
{
    return { _mm_cmpeq_pd (a.v, b.v) };
}
inline SseDoublePair::Mask operator|| (SseDoublePair::Mask a, SseDoublePair::Mask b) noexcept
{
    return { _mm_or_pd (a.m, b.m) };
}
} // namespace afw::dsp
#endif
