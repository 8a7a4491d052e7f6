/*
 * Supplies two-lane double arithmetic, comparisons and lane choice behind one interface with two
 * implementations, picked when compiling by JUCE_USE_SSE_INTRINSICS. Values enter by broadcast, by
 * a left and right pair or by load, pass through the operators, and leave by store, left or right.
 * Comparisons yield a Mask, which select turns into a branch-free choice per lane and any into a
 * single bool. A change to one implementation needs its match in the other, or results differ
 * between platforms.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>
#endif

// Two channels' double values, worked together: in one SSE2 register where there is one, as two doubles elsewhere.
// Each operation is lane by lane the IEEE operation of scalar double code, so a pair gives bit for bit what each
// channel run alone gives. The drive's characters keep their double precision (their 10 and 20 Hz filters need it)
// and still run both channels at once.
struct DoublePair
{
#if JUCE_USE_SSE_INTRINSICS
    // Left lives in the low lane and right in the high one, the order load and store keep in
    // memory.
    __m128d v;

    // Leaves both lanes unset in a plain declaration; write DoublePair{} to get zeros.
    DoublePair() noexcept = default;
    // Implicit on purpose of use: a plain double in an expression fills both lanes, so pair * 2.0
    // scales both channels.
    DoublePair (double x) noexcept
        : v (_mm_set1_pd (x))
    {
    }
    DoublePair (double left, double right) noexcept
        : v (_mm_setr_pd (left, right))
    {
    }
    explicit DoublePair (__m128d x) noexcept
        : v (x)
    {
    }

    // Two adjacent doubles, left first.
    static DoublePair load (const double* p) noexcept
    {
        // The unaligned form accepts any double address, so callers need no 16-byte alignment.
        return DoublePair (_mm_loadu_pd (p));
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
        // Only the low lane can be read out directly, so the high one is first copied down.
        return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
    }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept
    {
        return DoublePair (_mm_add_pd (a.v, b.v));
    }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept
    {
        return DoublePair (_mm_sub_pd (a.v, b.v));
    }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept
    {
        return DoublePair (_mm_mul_pd (a.v, b.v));
    }
    friend DoublePair operator/ (DoublePair a, DoublePair b) noexcept
    {
        return DoublePair (_mm_div_pd (a.v, b.v));
    }

    friend DoublePair abs (DoublePair a) noexcept
    {
        // -0.0 has just the sign bit set; clearing that bit gives the magnitude and leaves
        // infinities and NaNs as such.
        return DoublePair (_mm_andnot_pd (_mm_set1_pd (-0.0), a.v));
    }
    // As std::min (a, b) and std::max (a, b): b where the comparison with a NaN fails.
    friend DoublePair min (DoublePair a, DoublePair b) noexcept
    {
        // The operands are swapped because the instruction returns its second one on a tie or a
        // NaN. So a comes back in those cases: min (NaN, 1) is NaN, while min (1, NaN) is 1.
        return DoublePair (_mm_min_pd (b.v, a.v));
    }
    friend DoublePair max (DoublePair a, DoublePair b) noexcept
    {
        return DoublePair (_mm_max_pd (b.v, a.v));
    }

    // Lane-wise conditions and a choice by them.
    struct Mask
    {
        // Each lane is all ones for true or all zeros for false; select relies on that, as it
        // blends bit by bit.
        __m128d m;
    };
    friend Mask operator<(DoublePair a, DoublePair b) noexcept
    {
        return { _mm_cmplt_pd (a.v, b.v) };
    }
    friend Mask operator> (DoublePair a, DoublePair b) noexcept
    {
        return { _mm_cmpgt_pd (a.v, b.v) };
    }
    friend Mask operator<= (DoublePair a, DoublePair b) noexcept
    {
        return { _mm_cmple_pd (a.v, b.v) };
    }
    friend Mask isFinite (DoublePair a) noexcept
    {
        // A finite value minus itself is 0, while infinity or NaN gives NaN, which equals nothing.
        return { _mm_cmpeq_pd (_mm_sub_pd (a.v, a.v), _mm_setzero_pd()) };
    }
    friend Mask operator&& (Mask a, Mask b) noexcept
    {
        // Unlike the built-in operator, this one does not short-circuit: both masks are already
        // computed.
        return { _mm_and_pd (a.m, b.m) };
    }
    friend DoublePair select (Mask m, DoublePair whereTrue, DoublePair whereFalse) noexcept
    {
        // With a mask of true, false the result is whereTrue's left and whereFalse's right. Both
        // inputs are computed beforehand, so an unwanted lane may hold a NaN without reaching the
        // result.
        return DoublePair (_mm_or_pd (_mm_and_pd (m.m, whereTrue.v), _mm_andnot_pd (m.m, whereFalse.v)));
    }
    static bool any (Mask m) noexcept
    {
        // Gathers the lanes' top bits into a number from 0 to 3, nonzero once either lane is true.
        return _mm_movemask_pd (m.m) != 0;
    }
#else
    double l, r;

    DoublePair() noexcept = default;
    DoublePair (double x) noexcept
        : l (x)
        , r (x)
    {
    }
    DoublePair (double left, double right) noexcept
        : l (left)
        , r (right)
    {
    }

    static DoublePair load (const double* p) noexcept
    {
        return { p[0], p[1] };
    }
    void store (double* p) const noexcept
    {
        p[0] = l;
        p[1] = r;
    }

    double left() const noexcept
    {
        return l;
    }
    double right() const noexcept
    {
        return r;
    }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept
    {
        return { a.l + b.l, a.r + b.r };
    }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept
    {
        return { a.l - b.l, a.r - b.r };
    }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept
    {
        return { a.l * b.l, a.r * b.r };
    }
    friend DoublePair operator/ (DoublePair a, DoublePair b) noexcept
    {
        return { a.l / b.l, a.r / b.r };
    }

    friend DoublePair abs (DoublePair a) noexcept
    {
        return { std::abs (a.l), std::abs (a.r) };
    }
    friend DoublePair min (DoublePair a, DoublePair b) noexcept
    {
        // Keeps a when the comparison is false, matching the register version for ties and NaNs.
        return { b.l < a.l ? b.l : a.l, b.r < a.r ? b.r : a.r };
    }
    friend DoublePair max (DoublePair a, DoublePair b) noexcept
    {
        return { a.l < b.l ? b.l : a.l, a.r < b.r ? b.r : a.r };
    }

    struct Mask
    {
        bool l, r;
    };
    friend Mask operator<(DoublePair a, DoublePair b) noexcept
    {
        return { a.l < b.l, a.r < b.r };
    }
    friend Mask operator> (DoublePair a, DoublePair b) noexcept
    {
        return { a.l > b.l, a.r > b.r };
    }
    friend Mask operator<= (DoublePair a, DoublePair b) noexcept
    {
        return { a.l <= b.l, a.r <= b.r };
    }
    friend Mask isFinite (DoublePair a) noexcept
    {
        return { std::isfinite (a.l), std::isfinite (a.r) };
    }
    friend Mask operator&& (Mask a, Mask b) noexcept
    {
        return { a.l && b.l, a.r && b.r };
    }
    friend DoublePair select (Mask m, DoublePair whereTrue, DoublePair whereFalse) noexcept
    {
        // Picks each side separately, so one channel's condition does not affect the other.
        return { m.l ? whereTrue.l : whereFalse.l, m.r ? whereTrue.r : whereFalse.r };
    }
    static bool any (Mask m) noexcept
    {
        return m.l || m.r;
    }
#endif
};
