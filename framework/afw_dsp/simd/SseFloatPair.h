#pragma once

#include <juce_dsp/juce_dsp.h>

#if JUCE_USE_SSE_INTRINSICS
#include <cstdint>
#include <emmintrin.h>

namespace afw::dsp
{
// Two channels' float values in the low lanes of an SSE register, for recursive filters that run a stereo pair
// sample by sample: each operation works both channels at once, lane by lane the same IEEE operation as scalar
// float code, so the results are bit for bit those of running each channel alone. Four lanes hold two filters of
// a pair side by side.
struct SseFloatPair
{
    __m128 v;

    SseFloatPair() noexcept = default;

    SseFloatPair (float x) noexcept
        : v (_mm_set1_ps (x))
    {
    }

    SseFloatPair (float left, float right) noexcept
        : v (_mm_setr_ps (left, right, 0.0f, 0.0f))
    {
    }

    SseFloatPair (float lane0, float lane1, float lane2, float lane3) noexcept
        : v (_mm_setr_ps (lane0, lane1, lane2, lane3))
    {
    }

    explicit SseFloatPair (__m128 x) noexcept
        : v (x)
    {
    }

    // The pair left[0], right[0] in the low lanes, zeros above.
    static SseFloatPair loadPair (const float* left, const float* right) noexcept
    {
        return SseFloatPair (_mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right)));
    }

    // The low two lanes of each, low's below high's.
    static SseFloatPair joinLowHalves (SseFloatPair low, SseFloatPair high) noexcept
    {
        return SseFloatPair (_mm_movelh_ps (low.v, high.v));
    }

    static SseFloatPair load (const float* four) noexcept { return SseFloatPair (_mm_loadu_ps (four)); }
    void store (float* four) const noexcept { _mm_storeu_ps (four, v); }

    // Each lane rounded toward zero to a whole number (lanes within the int range).
    SseFloatPair truncated() const noexcept { return SseFloatPair (_mm_cvtepi32_ps (_mm_cvttps_epi32 (v))); }

    // The same, with the whole numbers also written out as ints (for table reads).
    SseFloatPair truncated (int* four) const noexcept
    {
        const auto whole = _mm_cvttps_epi32 (v);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (four), whole);
        return SseFloatPair (_mm_cvtepi32_ps (whole));
    }

    // The same, with the whole numbers (lanes within 0 ... the int maximum) two to a word, lanes 0 and 1 in
    // pairs[0], 2 and 3 in pairs[1], the lower lane in the low half: a table read takes them to general registers in
    // two moves and a shift rather than through a shuffle and a move each.
    SseFloatPair truncated (std::uint64_t* pairs) const noexcept
    {
        const auto whole = _mm_cvttps_epi32 (v);
        pairs[0] = static_cast<std::uint64_t> (_mm_cvtsi128_si64 (whole));
        pairs[1] = static_cast<std::uint64_t> (_mm_cvtsi128_si64 (_mm_unpackhi_epi64 (whole, whole)));
        return SseFloatPair (_mm_cvtepi32_ps (whole));
    }

    // Each lane rounded to the nearest whole number (ties to even), and 2 to the power of it in powerOfTwo (lanes
    // within +-126).
    SseFloatPair nearestWhole (SseFloatPair& powerOfTwo) const noexcept
    {
        const auto whole = _mm_cvtps_epi32 (v);
        powerOfTwo = SseFloatPair (_mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (whole, _mm_set1_epi32 (127)), 23)));
        return SseFloatPair (_mm_cvtepi32_ps (whole));
    }

    template<int index>
    float lane() const noexcept
    {
        return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (index, index, index, index)));
    }

    // Lanes 2 and 3 in lanes 0 and 1 (and kept above).
    SseFloatPair highHalf() const noexcept { return SseFloatPair (_mm_movehl_ps (v, v)); }

    // Each lane moved up by `lanes`, zeros below: for prefix sums across the lanes.
    template<int lanes>
    SseFloatPair shiftedUp() const noexcept
    {
        return SseFloatPair (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 4 * lanes)));
    }

    // Lane `index` in every lane.
    template<int index>
    SseFloatPair broadcast() const noexcept
    {
        return SseFloatPair (_mm_shuffle_ps (v, v, _MM_SHUFFLE (index, index, index, index)));
    }

    // Two adjacent floats into lanes 0 and 1 (zeros above); lanes 2 and 3 out to two adjacent floats.
    static SseFloatPair loadLowHalf (const float* two) noexcept
    {
        return SseFloatPair (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (two))));
    }
    void storeHighHalf (float* two) const noexcept { _mm_storeh_pi (reinterpret_cast<__m64*> (two), v); }

    // first[0], first[1], second[0], second[1].
    static SseFloatPair loadTwoHalves (const float* first, const float* second) noexcept
    {
        const auto low = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (first));
        return SseFloatPair (_mm_loadh_pi (low, reinterpret_cast<const __m64*> (second)));
    }

    // Lane index of low in lanes 0 and 1, of high in lanes 2 and 3.
    template<int index>
    static SseFloatPair spreadLanes (SseFloatPair low, SseFloatPair high) noexcept
    {
        return SseFloatPair (_mm_shuffle_ps (low.v, high.v, _MM_SHUFFLE (index, index, index, index)));
    }

    // Four lanes of four values turned around: lane i of value j becomes lane j of value i.
    static void transpose (SseFloatPair& a, SseFloatPair& b, SseFloatPair& c, SseFloatPair& d) noexcept
    {
        _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v);
    }

    // Which lanes a choice takes from its first value.
    struct Mask
    {
        __m128 m;

        Mask (bool lane0, bool lane1, bool lane2, bool lane3) noexcept
            : m (_mm_castsi128_ps (_mm_setr_epi32 (-(int)lane0, -(int)lane1, -(int)lane2, -(int)lane3)))
        {
        }

        explicit Mask (__m128 bits) noexcept
            : m (bits)
        {
        }
    };

    friend Mask operator<(SseFloatPair a, SseFloatPair b) noexcept { return Mask (_mm_cmplt_ps (a.v, b.v)); }
    friend Mask operator> (SseFloatPair a, SseFloatPair b) noexcept { return Mask (_mm_cmpgt_ps (a.v, b.v)); }

    friend SseFloatPair select (Mask mask, SseFloatPair whereTrue, SseFloatPair whereFalse) noexcept
    {
        return SseFloatPair (_mm_or_ps (_mm_and_ps (mask.m, whereTrue.v), _mm_andnot_ps (mask.m, whereFalse.v)));
    }

    friend SseFloatPair operator+ (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_add_ps (a.v, b.v));
    }
    friend SseFloatPair operator- (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_sub_ps (a.v, b.v));
    }
    friend SseFloatPair operator* (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_mul_ps (a.v, b.v));
    }

    friend SseFloatPair operator/ (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_div_ps (a.v, b.v));
    }

    // The mask is the second operand of an and, where it can stay in memory: as andnot's first operand it has to be
    // in a register, and GCC 12 rebuilds it there from a scalar (a load and a shuffle) at each use in a busy loop.
    friend SseFloatPair abs (SseFloatPair x) noexcept
    {
        return SseFloatPair (_mm_and_ps (x.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))));
    }

    // Each lane as it is where finite, else 0 (x - x is 0 only for finite x).
    friend SseFloatPair finiteOrZero (SseFloatPair x) noexcept
    {
        return SseFloatPair (_mm_and_ps (x.v, _mm_cmpeq_ps (_mm_sub_ps (x.v, x.v), _mm_setzero_ps())));
    }

    float left() const noexcept { return _mm_cvtss_f32 (v); }
    float right() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    // As juce::dsp::util::snapToZero, NaN included.
    void snapToZero() noexcept
    {
        const auto threshold = _mm_set1_ps (1.0e-8f);
        const auto minusThreshold = _mm_set1_ps (-1.0e-8f);
        v = _mm_and_ps (v, _mm_or_ps (_mm_cmplt_ps (v, minusThreshold), _mm_cmpgt_ps (v, threshold)));
    }

    // The same choices as a > b ? a : b and a < b ? a : b for each lane (maxps and minps choose so).
    friend SseFloatPair laneMax (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_max_ps (a.v, b.v));
    }
    friend SseFloatPair laneMin (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_min_ps (a.v, b.v));
    }

    // Lanes 0 and 1 of each, then lanes 2 and 3 of each, side by side: a0 b0 a1 b1 and a2 b2 a3 b3.
    static SseFloatPair interleaveLow (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_unpacklo_ps (a.v, b.v));
    }
    static SseFloatPair interleaveHigh (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_unpackhi_ps (a.v, b.v));
    }

    // The even lanes of a and b (a0 a2 b0 b2), and the odd ones (a1 a3 b1 b3).
    static SseFloatPair evenLanes (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (2, 0, 2, 0)));
    }
    static SseFloatPair oddLanes (SseFloatPair a, SseFloatPair b) noexcept
    {
        return SseFloatPair (_mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (3, 1, 3, 1)));
    }
};
} // namespace afw::dsp
#endif
