#include "afw_dsp/simd/FloatPair.h"
#include "afw_dsp/simd/SseDoublePair.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

#if JUCE_USE_SSE_INTRINSICS
namespace
{
using afw::dsp::FloatPair;

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

std::array<float, 4> lanesOf (FloatPair x)
{
    std::array<float, 4> lanes{};
    x.store (lanes.data());
    return lanes;
}
} // namespace

// Kernels written once for a float and for a register take laneMax and laneMin: every lane must choose as the float
// form does, NaN, signed zeros and infinities included; choices by mask and the lane moves keep values as they are.
TEST (FloatPair, LaneChoicesAndMovesMatchTheFloatForms)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const float values[] = { 0.0f, -0.0f, 1.5f, -2.0f, 1.0e-40f, inf, -inf, std::numeric_limits<float>::quiet_NaN() };
    for (const auto a : values)
        for (const auto b : values)
        {
            const FloatPair x (a, b, a, 7.0f), y (b, a, 7.0f, a);
            const auto highs = lanesOf (laneMax (x, y)), lows = lanesOf (laneMin (x, y));
            const auto chosen = lanesOf (select (FloatPair::Mask (true, false, true, false), x, y));
            const float floats[][4] = { { a, b, a, 7.0f }, { b, a, 7.0f, a } };
            for (size_t i = 0; i < 4; ++i)
            {
                EXPECT_TRUE (sameBits (highs[i], afw::dsp::laneMax (floats[0][i], floats[1][i]))) << a << " " << b;
                EXPECT_TRUE (sameBits (lows[i], afw::dsp::laneMin (floats[0][i], floats[1][i]))) << a << " " << b;
                EXPECT_TRUE (sameBits (chosen[i], floats[i % 2][i])) << a << " " << b;
            }
        }

    const float left[] = { 1.0f, 2.0f }, right[] = { 3.0f, 4.0f }, four[] = { 5.0f, 6.0f, 7.0f, 8.0f };
    const auto joined = FloatPair::joinLowHalves (FloatPair::loadPair (left + 1, right + 1), FloatPair::load (four));
    EXPECT_EQ (lanesOf (joined), (std::array<float, 4>{ 2.0f, 4.0f, 5.0f, 6.0f }));
    EXPECT_EQ (joined.lane<2>(), 5.0f);
    EXPECT_EQ (joined.lane<3>(), 6.0f);
    EXPECT_EQ (lanesOf (FloatPair::loadPair (left, right)), (std::array<float, 4>{ 1.0f, 3.0f, 0.0f, 0.0f }));

    // Truncation toward zero, and the trip between the double pair and float lanes (rounding to nearest on the way
    // down, exact on the way up).
    EXPECT_EQ (lanesOf (FloatPair (2.75f, -2.75f, 0.5f, -126.0f).truncated()),
               (std::array<float, 4>{ 2.0f, -2.0f, 0.0f, -126.0f }));
    const auto down = afw::dsp::toFloatLanes (afw::dsp::SseDoublePair (0.1, -1.0e300));
    EXPECT_EQ (lanesOf (down), (std::array<float, 4>{ 0.1f, -std::numeric_limits<float>::infinity(), 0.0f, 0.0f }));
    const auto up = afw::dsp::toDoublePair (FloatPair (0.1f, -3.0f));
    EXPECT_EQ (up.left(), (double)0.1f);
    EXPECT_EQ (up.right(), -3.0);
}
#endif
