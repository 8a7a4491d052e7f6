#pragma once

#include <juce_dsp/juce_dsp.h>

namespace afw::dsp
{
// a > b ? a : b and a < b ? a : b: b where a is NaN. Kernels written once for a float and for a FloatPair take these.
inline float laneMax (float a, float b) noexcept
{
    return a > b ? a : b;
}
inline float laneMin (float a, float b) noexcept
{
    return a < b ? a : b;
}
} // namespace afw::dsp

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>

namespace afw::dsp
{
// Two channels' float values in the low lanes of an SSE register, for recursive filters that run a stereo pair
// sample by sample: each operation works both channels at once, lane by lane the same IEEE operation as scalar
// float code, so the results are bit for bit those of running each channel alone.
struct FloatPair
{
    __m128 v;

    FloatPair() noexcept = default;

    FloatPair (float x) noexcept
        : v (_mm_set1_ps (x))
    {
    }

    FloatPair (float left, float right) noexcept
        : v (_mm_setr_ps (left, right, 0.0f, 0.0f))
    {
    }

    // Four lanes, for kernels that run two filters of a stereo pair side by side.
    FloatPair (float lane0, float lane1, float lane2, float lane3) noexcept
        : v (_mm_setr_ps (lane0, lane1, lane2, lane3))
    {
    }

    explicit FloatPair (__m128 x) noexcept
        : v (x)
    {
    }

    // The pair left[0], right[0] in the low lanes, zeros above.
    static FloatPair loadPair (const float* left, const float* right) noexcept
    {
        return FloatPair (_mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right)));
    }

    // The low two lanes of each, low's below high's.
    static FloatPair joinLowHalves (FloatPair low, FloatPair high) noexcept
    {
        return FloatPair (_mm_movelh_ps (low.v, high.v));
    }

    // Two adjacent floats into lanes 0 and 1 (zeros above); lanes 2 and 3 out to two adjacent floats.
    static FloatPair loadLowHalf (const float* two) noexcept
    {
        return FloatPair (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (two))));
    }
    void storeHighHalf (float* two) const noexcept { _mm_storeh_pi (reinterpret_cast<__m64*> (two), v); }

    static FloatPair load (const float* four) noexcept { return FloatPair (_mm_loadu_ps (four)); }
    void store (float* four) const noexcept { _mm_storeu_ps (four, v); }

    // Each lane rounded toward zero to a whole number (lanes within the int range).
    FloatPair truncated() const noexcept { return FloatPair (_mm_cvtepi32_ps (_mm_cvttps_epi32 (v))); }

    template<int index>
    float lane() const noexcept
    {
        return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (index, index, index, index)));
    }

    // Which lanes a choice takes from its first value.
    struct Mask
    {
        __m128 m;

        Mask (bool lane0, bool lane1, bool lane2, bool lane3) noexcept
            : m (_mm_castsi128_ps (_mm_setr_epi32 (-(int)lane0, -(int)lane1, -(int)lane2, -(int)lane3)))
        {
        }

        explicit Mask (__m128 x) noexcept
            : m (x)
        {
        }
    };

    friend Mask operator> (FloatPair a, FloatPair b) noexcept { return Mask (_mm_cmpgt_ps (a.v, b.v)); }
    // Each lane as it is where finite, else 0 (x - x is 0 only for finite x).
    friend FloatPair finiteOrZero (FloatPair x) noexcept
    {
        return FloatPair (_mm_and_ps (x.v, _mm_cmpeq_ps (_mm_sub_ps (x.v, x.v), _mm_setzero_ps())));
    }

    friend FloatPair abs (FloatPair a) noexcept { return FloatPair (_mm_andnot_ps (_mm_set1_ps (-0.0f), a.v)); }

    // Lanes 2 and 3 in lanes 0 and 1 (and kept above).
    FloatPair highHalf() const noexcept { return FloatPair (_mm_movehl_ps (v, v)); }

    // The even lanes of a and b (a0 a2 b0 b2), and the odd ones (a1 a3 b1 b3).
    static FloatPair evenLanes (FloatPair a, FloatPair b) noexcept
    {
        return FloatPair (_mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (2, 0, 2, 0)));
    }
    static FloatPair oddLanes (FloatPair a, FloatPair b) noexcept
    {
        return FloatPair (_mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    // Each lane moved up by `lanes`, zeros below: for prefix sums across the lanes.
    template<int lanes>
    FloatPair shiftedUp() const noexcept
    {
        return FloatPair (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 4 * lanes)));
    }

    // Lane `index` in every lane.
    template<int index>
    FloatPair broadcast() const noexcept
    {
        return FloatPair (_mm_shuffle_ps (v, v, _MM_SHUFFLE (index, index, index, index)));
    }

    friend FloatPair select (Mask mask, FloatPair whereTrue, FloatPair whereFalse) noexcept
    {
        return FloatPair (_mm_or_ps (_mm_and_ps (mask.m, whereTrue.v), _mm_andnot_ps (mask.m, whereFalse.v)));
    }

    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_add_ps (a.v, b.v)); }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_sub_ps (a.v, b.v)); }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_mul_ps (a.v, b.v)); }
    friend FloatPair operator/ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_div_ps (a.v, b.v)); }

    float left() const noexcept { return _mm_cvtss_f32 (v); }
    float right() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    // As juce::dsp::util::snapToZero, NaN included.
    void snapToZero() noexcept
    {
        const auto threshold = _mm_set1_ps (1.0e-8f);
        const auto minusThreshold = _mm_set1_ps (-1.0e-8f);
        v = _mm_and_ps (v, _mm_or_ps (_mm_cmplt_ps (v, minusThreshold), _mm_cmpgt_ps (v, threshold)));
    }
};

// The same choices for each lane of a pair (maxps and minps choose so).
inline FloatPair laneMax (FloatPair a, FloatPair b) noexcept
{
    return FloatPair (_mm_max_ps (a.v, b.v));
}
inline FloatPair laneMin (FloatPair a, FloatPair b) noexcept
{
    return FloatPair (_mm_min_ps (a.v, b.v));
}

// Two channels side by side (left, right, left, right...) for loops that step a stereo pair through SSE registers;
// `pairs` is 16-byte aligned and holds 2 * length values.
inline void interleavePairs (const float* left, const float* right, float* pairs, size_t length) noexcept
{
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
    {
        const auto l = _mm_loadu_ps (left + i), r = _mm_loadu_ps (right + i);
        _mm_store_ps (pairs + 2 * i, _mm_unpacklo_ps (l, r));
        _mm_store_ps (pairs + 2 * i + 4, _mm_unpackhi_ps (l, r));
    }
    for (; i < length; ++i)
    {
        pairs[2 * i] = left[i];
        pairs[2 * i + 1] = right[i];
    }
}

inline void deinterleavePairs (const float* pairs, float* left, float* right, size_t length) noexcept
{
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
    {
        const auto first = _mm_load_ps (pairs + 2 * i), second = _mm_load_ps (pairs + 2 * i + 4);
        _mm_storeu_ps (left + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storeu_ps (right + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
    }
    for (; i < length; ++i)
    {
        left[i] = pairs[2 * i];
        right[i] = pairs[2 * i + 1];
    }
}
} // namespace afw::dsp
#endif
