#pragma once

#include "afw_dsp/simd/LaneMaths.h"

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
    // The same from a 16-byte aligned address: the load can then be an operand of the arithmetic that takes it.
    static SseDoublePair loadAligned (const double* p) noexcept
    {
        return SseDoublePair (_mm_load_pd (p));
    }

    // Each lane rounded toward zero to a whole number (lanes within the int range).
    SseDoublePair truncated() const noexcept
    {
        return SseDoublePair (_mm_cvtepi32_pd (_mm_cvttpd_epi32 (v)));
    }

    // The same, with the whole numbers also written out as ints (for table reads).
    SseDoublePair truncated (int* two) const noexcept
    {
        const auto whole = _mm_cvttpd_epi32 (v);
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (two), whole);
        return SseDoublePair (_mm_cvtepi32_pd (whole));
    }

    double left() const noexcept
    {
        return _mm_cvtsd_f64 (v);
    }
    double right() const noexcept
    {
        return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
    }

    // The lanes the other way round (right, left).
    SseDoublePair swapped() const noexcept
    {
        return SseDoublePair (_mm_shuffle_pd (v, v, 1));
    }

    // The left lanes of a and b (a0 b0), and the right ones (a1 b1): for reads of tables whose values come in pairs.
    static SseDoublePair interleaveLow (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_unpacklo_pd (a.v, b.v));
    }
    static SseDoublePair interleaveHigh (SseDoublePair a, SseDoublePair b) noexcept
    {
        return SseDoublePair (_mm_unpackhi_pd (a.v, b.v));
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

    // The mask as the second operand, where it can stay in memory (see SseFloatPair's abs).
    friend SseDoublePair abs (SseDoublePair a) noexcept
    {
        return SseDoublePair (_mm_and_pd (a.v, _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffff))));
    }
    // The correctly rounded square root of each lane, as std::sqrt gives it (without its errno check).
    friend SseDoublePair sqrt (SseDoublePair a) noexcept
    {
        return SseDoublePair (_mm_sqrt_pd (a.v));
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
};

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

// Both pairs' lanes rounded toward zero to whole numbers, as floats: low's in lanes 0 and 1, high's in 2 and 3 (lanes
// within the int range). One conversion from the ints, where truncated() and toFloatLanes take two for each pair.
inline SseFloatPair truncatedToFloatLanes (SseDoublePair low, SseDoublePair high) noexcept
{
    return SseFloatPair (_mm_cvtepi32_ps (_mm_unpacklo_epi64 (_mm_cvttpd_epi32 (low.v), _mm_cvttpd_epi32 (high.v))));
}

// ln (a / b) of both lanes for positive a and b within float range, at float accuracy (far finer than a float output
// resolves): both logarithms in one go on the float lanes.
inline SseDoublePair logOfRatioInFloat (SseDoublePair a, SseDoublePair b) noexcept
{
    const auto both = log2 (SseFloatPair::joinLowHalves (toFloatLanes (a), toFloatLanes (b)));
    return toDoublePair ((both - both.highHalf()) * SseFloatPair (ln2Float));
}

// e^x of both lanes, held within ±87 (NaN goes to -87), at float accuracy: 87 log2 e is within exp2's own hold.
inline SseDoublePair expInFloat (SseDoublePair x) noexcept
{
    const auto held = laneMin (laneMax (toFloatLanes (x), SseFloatPair (-87.0f)), SseFloatPair (87.0f));
    return toDoublePair (exp2WithinRange (held * SseFloatPair (log2OfEFloat)));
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
