/*
 * Keeps four floats in a plain array and works them lane by lane under the function names
 * SseFloatPair uses for its register, so one kernel can be written for either type. Values enter
 * through the constructors and loads, pass by value through arithmetic, comparisons and select,
 * and leave through the stores and lane reads. Most two-operand arithmetic goes through one
 * private helper, which also hands over the lane number so that select can look up its mask.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace afw::dsp
{
// Four float lanes as plain floats: the float lane type of processors without SSE. Kernels written on the lane type
// run it, and it is built and tested on every processor, against SseFloatPair where that exists, so the portable
// build runs checked code. Two lanes hold a stereo pair; four, two filters of a pair side by side.
struct ScalarFloatPair
{
    float v[4];

    // Leaves the lanes of a local variable unset, so each must be written before it is read, as
    // nearestWhole does.
    ScalarFloatPair() noexcept = default;

    // Implicit, so a plain float can stand as an operand: x * 2.0f doubles all four lanes.
    ScalarFloatPair (float x) noexcept
        : v{ x, x, x, x }
    {
    }

    // The zeros above take part in later arithmetic: dividing one such pair by another gives 0 /
    // 0, a NaN, in lanes 2 and 3.
    ScalarFloatPair (float left, float right) noexcept
        : v{ left, right, 0.0f, 0.0f }
    {
    }

    ScalarFloatPair (float lane0, float lane1, float lane2, float lane3) noexcept
        : v{ lane0, lane1, lane2, lane3 }
    {
    }

    static ScalarFloatPair loadPair (const float* left, const float* right) noexcept { return { *left, *right }; }

    static ScalarFloatPair joinLowHalves (ScalarFloatPair low, ScalarFloatPair high) noexcept
    {
        return { low.v[0], low.v[1], high.v[0], high.v[1] };
    }

    static ScalarFloatPair load (const float* four) noexcept { return { four[0], four[1], four[2], four[3] }; }
    void store (float* four) const noexcept
    {
        for (size_t i = 0; i < 4; ++i)
            four[i] = v[i];
    }

    ScalarFloatPair truncated() const noexcept
    {
        // The cast drops the fraction, so -1.7 becomes -1, not -2. A NaN or a value beyond the int
        // range has no defined result here.
        return { (float)(int)v[0], (float)(int)v[1], (float)(int)v[2], (float)(int)v[3] };
    }

    ScalarFloatPair truncated (int* four) const noexcept
    {
        for (size_t i = 0; i < 4; ++i)
            four[i] = (int)v[i];
        return { (float)four[0], (float)four[1], (float)four[2], (float)four[3] };
    }

    ScalarFloatPair truncated (std::uint64_t* pairs) const noexcept
    {
        int four[4];
        const auto whole = truncated (four);
        // Lanes 3.9 and 5.2 give 3 in the low half and 5 in the high half of one word. The cast to
        // 32 unsigned bits comes before the widening, or a negative lower lane would spread its
        // sign over the upper one.
        for (size_t i = 0; i < 2; ++i)
            pairs[i] = static_cast<std::uint32_t> (four[2 * i]) |
                       static_cast<std::uint64_t> (static_cast<std::uint32_t> (four[2 * i + 1])) << 32;
        return whole;
    }

    ScalarFloatPair nearestWhole (ScalarFloatPair& powerOfTwo) const noexcept
    {
        ScalarFloatPair whole;
        for (size_t i = 0; i < 4; ++i)
        {
            // Follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
            // gives 4.
            whole.v[i] = std::nearbyint (v[i]);
            // Builds the float from its bits: the exponent field starts at bit 23 and is biased by
            // 127, so a whole number of 3 gives 130 there, which reads as 8.0f. Above 127 the
            // field would no longer mean a finite power.
            const auto bits = (std::uint32_t) ((int)whole.v[i] + 127) << 23;
            std::memcpy (&powerOfTwo.v[i], &bits, sizeof bits);
        }
        return whole;
    }

    // The index is a template argument because the SSE shuffle needs it as a compile-time
    // constant; it must be 0 to 3.
    template<int index>
    float lane() const noexcept
    {
        return v[index];
    }

    // After joinLowHalves, subtracting this from the joined value leaves low minus high in lanes 0
    // and 1.
    ScalarFloatPair highHalf() const noexcept { return { v[2], v[3], v[2], v[3] }; }

    template<int lanes>
    ScalarFloatPair shiftedUp() const noexcept
    {
        ScalarFloatPair shifted (0.0f);
        // {1, 2, 3, 4} shifted by one is {0, 1, 2, 3}. Added to the original it gives {1, 3, 5,
        // 7}, and adding that sum shifted by two gives the running sums {1, 3, 6, 10}.
        for (size_t i = lanes; i < 4; ++i)
            shifted.v[i] = v[i - lanes];
        return shifted;
    }

    template<int index>
    ScalarFloatPair broadcast() const noexcept
    {
        return ScalarFloatPair (v[index]);
    }

    static ScalarFloatPair loadLowHalf (const float* two) noexcept { return { two[0], two[1] }; }
    void storeHighHalf (float* two) const noexcept
    {
        two[0] = v[2];
        two[1] = v[3];
    }

    static ScalarFloatPair loadTwoHalves (const float* first, const float* second) noexcept
    {
        return { first[0], first[1], second[0], second[1] };
    }

    template<int index>
    static ScalarFloatPair spreadLanes (ScalarFloatPair low, ScalarFloatPair high) noexcept
    {
        return { low.v[index], low.v[index], high.v[index], high.v[index] };
    }

    static void transpose (ScalarFloatPair& a, ScalarFloatPair& b, ScalarFloatPair& c, ScalarFloatPair& d) noexcept
    {
        ScalarFloatPair* rows[] = { &a, &b, &c, &d };
        // The inner loop starts past the diagonal so that each pair is swapped once; a full loop
        // would swap everything back.
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < 4; ++j)
                std::swap (rows[i]->v[j], rows[j]->v[i]);
    }

    struct Mask
    {
        bool m[4];

        Mask (bool lane0, bool lane1, bool lane2, bool lane3) noexcept
            : m{ lane0, lane1, lane2, lane3 }
        {
        }
    };

    friend Mask operator<(ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return { a.v[0] < b.v[0], a.v[1] < b.v[1], a.v[2] < b.v[2], a.v[3] < b.v[3] };
    }

    friend Mask operator> (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return { a.v[0] > b.v[0], a.v[1] > b.v[1], a.v[2] > b.v[2], a.v[3] > b.v[3] };
    }

    // Both values are computed beforehand; this only picks. A comparison with NaN is false either
    // way round, so such a lane takes whereFalse.
    friend ScalarFloatPair select (Mask mask, ScalarFloatPair whereTrue, ScalarFloatPair whereFalse) noexcept
    {
        return lanewise ([&mask] (size_t i, float t, float f) { return mask.m[i] ? t : f; }, whereTrue, whereFalse);
    }

    friend ScalarFloatPair operator+ (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return lanewise ([] (size_t, float x, float y) { return x + y; }, a, b);
    }
    friend ScalarFloatPair operator- (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return lanewise ([] (size_t, float x, float y) { return x - y; }, a, b);
    }
    friend ScalarFloatPair operator* (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return lanewise ([] (size_t, float x, float y) { return x * y; }, a, b);
    }

    friend ScalarFloatPair operator/ (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return lanewise ([] (size_t, float x, float y) { return x / y; }, a, b);
    }

    friend ScalarFloatPair abs (ScalarFloatPair x) noexcept
    {
        return lanewise ([] (size_t, float value, float) { return std::fabs (value); }, x, x);
    }

    friend ScalarFloatPair finiteOrZero (ScalarFloatPair x) noexcept
    {
        // Infinity minus itself is NaN, as is NaN minus itself, and NaN equals nothing, so both
        // become 0. This relies on IEEE arithmetic: a fast-math build may assume the test is
        // always true.
        return lanewise ([] (size_t, float value, float) { return value - value == 0.0f ? value : 0.0f; }, x, x);
    }

    float left() const noexcept { return v[0]; }
    float right() const noexcept { return v[1]; }

    // As juce::dsp::util::snapToZero, NaN included.
    void snapToZero() noexcept
    {
        // Written as what to keep, so NaN fails both tests and becomes 0; exactly 1.0e-8f does
        // too.
        for (auto& x : v)
            x = x < -1.0e-8f || x > 1.0e-8f ? x : 0.0f;
    }

    // a > b ? a : b and a < b ? a : b lane by lane: b where a is NaN.
    friend ScalarFloatPair laneMax (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        // The operand order matters: laneMax (x, -87.0f) turns a NaN x into -87, while the swapped
        // call would keep the NaN.
        return lanewise ([] (size_t, float x, float y) { return x > y ? x : y; }, a, b);
    }
    friend ScalarFloatPair laneMin (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return lanewise ([] (size_t, float x, float y) { return x < y ? x : y; }, a, b);
    }

    // Lanes 0 and 1 of each, then lanes 2 and 3 of each, side by side: a0 b0 a1 b1 and a2 b2 a3 b3.
    static ScalarFloatPair interleaveLow (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return { a.v[0], b.v[0], a.v[1], b.v[1] };
    }
    static ScalarFloatPair interleaveHigh (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return { a.v[2], b.v[2], a.v[3], b.v[3] };
    }

    // The even lanes of a and b (a0 a2 b0 b2), and the odd ones (a1 a3 b1 b3).
    static ScalarFloatPair evenLanes (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        // Undoes the interleaving: of interleaveLow (a, b) and interleaveHigh (a, b), the even
        // lanes give back a and the odd lanes b.
        return { a.v[0], a.v[2], b.v[0], b.v[2] };
    }
    static ScalarFloatPair oddLanes (ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return { a.v[1], a.v[3], b.v[1], b.v[3] };
    }

private:
    // Takes its operands by value, so a result may be assigned back to one of them. One-operand
    // functions pass their value twice and ignore the second.
    template<typename Operation>
    static ScalarFloatPair lanewise (Operation operation, ScalarFloatPair a, ScalarFloatPair b) noexcept
    {
        return { operation (0, a.v[0], b.v[0]), operation (1, a.v[1], b.v[1]), operation (2, a.v[2], b.v[2]),
                 operation (3, a.v[3], b.v[3]) };
    }
};
} // namespace afw::dsp
