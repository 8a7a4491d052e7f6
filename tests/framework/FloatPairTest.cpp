#include "afw_dsp/simd/FloatPair.h"
#include "afw_dsp/simd/DoublePair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using afw::dsp::ScalarFloatPair;

constexpr auto inf = std::numeric_limits<float>::infinity();
constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
const float values[] = { 0.0f, -0.0f, 1.5f, -2.0f, 1.0e-40f, -5.0e-9f, 2.0e-8f, 3.0e38f, inf, -inf, nan };

// Equal as bit patterns, NaNs of any payload as one.
bool same (float a, float b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof a) == 0;
}

template<typename Lanes>
std::array<float, 4> lanesOf (Lanes x)
{
    std::array<float, 4> lanes{};
    x.store (lanes.data());
    return lanes;
}

// Kernels written once for a float and for lanes take laneMax and laneMin: every lane must choose as the float form
// does, NaN, signed zeros and infinities included; choices by mask keep values as they are.
template<typename Lanes>
void expectChoicesLikeTheFloatForms()
{
    for (const auto a : values)
        for (const auto b : values)
        {
            const Lanes x (a, b, a, 7.0f), y (b, a, 7.0f, a);
            const auto highs = lanesOf (laneMax (x, y)), lows = lanesOf (laneMin (x, y));
            const auto chosen = lanesOf (select (typename Lanes::Mask (true, false, true, false), x, y));
            const float floats[][4] = { { a, b, a, 7.0f }, { b, a, 7.0f, a } };
            for (size_t i = 0; i < 4; ++i)
            {
                EXPECT_TRUE (same (highs[i], afw::dsp::laneMax (floats[0][i], floats[1][i]))) << a << " " << b;
                EXPECT_TRUE (same (lows[i], afw::dsp::laneMin (floats[0][i], floats[1][i]))) << a << " " << b;
                EXPECT_TRUE (same (chosen[i], floats[i % 2][i])) << a << " " << b;
            }
        }
}

// A stereo pair side by side and back, over lengths with and without a tail past the last four.
template<typename Lanes>
void expectInterleavingRoundTrips()
{
    for (const size_t length : { size_t (0), size_t (3), size_t (8), size_t (11) })
    {
        std::vector<float> left (length), right (length), pairs (2 * length), backLeft (length), backRight (length);
        for (size_t i = 0; i < length; ++i)
        {
            left[i] = (float)i;
            right[i] = -(float)i - 0.5f;
        }
        afw::dsp::interleavePairs<Lanes> (left.data(), right.data(), pairs.data(), length);
        for (size_t i = 0; i < length; ++i)
        {
            EXPECT_EQ (pairs[2 * i], left[i]) << length;
            EXPECT_EQ (pairs[2 * i + 1], right[i]) << length;
        }
        afw::dsp::deinterleavePairs<Lanes> (pairs.data(), backLeft.data(), backRight.data(), length);
        EXPECT_EQ (backLeft, left);
        EXPECT_EQ (backRight, right);
    }
}
} // namespace

TEST (FloatPair, LaneChoicesMatchTheFloatFormsAndPairsInterleave)
{
    expectChoicesLikeTheFloatForms<ScalarFloatPair>();
    expectInterleavingRoundTrips<ScalarFloatPair>();
#if JUCE_USE_SSE_INTRINSICS
    expectChoicesLikeTheFloatForms<afw::dsp::SseFloatPair>();
    expectInterleavingRoundTrips<afw::dsp::SseFloatPair>();
#endif
}

#if JUCE_USE_SSE_INTRINSICS
namespace
{
using afw::dsp::SseFloatPair;

// Every operation of the lane type, as one row of four lanes per result, on lanes built from a and b.
template<typename Lanes>
std::vector<float> operations (float a, float b)
{
    const Lanes x (a, b, -b, 0.25f), y (b, a, 3.0f, -a);
    auto snapped = x;
    snapped.snapToZero();
    const float two[] = { a, b };
    float high[2];
    x.storeHighHalf (high);
    auto rows = std::array{ x, y, x + y, x * y };
    Lanes::transpose (rows[0], rows[1], rows[2], rows[3]);
    const Lanes results[] = { x + y,
                              x / y,
                              finiteOrZero (x),
                              abs (x),
                              select (x < y, x, y),
                              Lanes::loadTwoHalves (two, high),
                              Lanes::loadLowHalf (two),
                              Lanes::loadLowHalf (high),
                              Lanes::template spreadLanes<1> (x, y),
                              Lanes::template spreadLanes<3> (x, y),
                              rows[0],
                              rows[1],
                              rows[2],
                              rows[3],
                              x - y,
                              x * y,
                              laneMax (x, y),
                              laneMin (x, y),
                              select (typename Lanes::Mask (false, true, true, false), x, y),
                              snapped,
                              Lanes (a),
                              Lanes (a, b),
                              Lanes::loadPair (two + 1, two),
                              Lanes::joinLowHalves (x, y),
                              Lanes::interleaveLow (x, y),
                              Lanes::interleaveHigh (x, y),
                              Lanes::evenLanes (x, y),
                              Lanes::oddLanes (x, y) };
    std::vector<float> lanes;
    for (const auto& r : results)
    {
        const auto stored = lanesOf (r);
        lanes.insert (lanes.end(), stored.begin(), stored.end());
        lanes.insert (lanes.end(), { r.left(), r.right(), r.template lane<0>(), r.template lane<1>(),
                                     r.template lane<2>(), r.template lane<3>() });
    }
    return lanes;
}
} // namespace

// The portable lanes are what processors without SSE run: arithmetic, choices, snapping, moves, loads and stores must
// give bit for bit what the SSE lanes give, NaN, infinities and subnormals included.
TEST (FloatPair, ScalarLanesMatchTheSseLanesBitForBit)
{
    for (const auto a : values)
        for (const auto b : values)
        {
            const auto scalar = operations<ScalarFloatPair> (a, b), sse = operations<SseFloatPair> (a, b);
            ASSERT_EQ (scalar.size(), sse.size());
            for (size_t i = 0; i < scalar.size(); ++i)
                EXPECT_TRUE (same (scalar[i], sse[i])) << a << ", " << b << ": result " << i / 10 << " value " << i % 10
                                                       << ": " << scalar[i] << " against " << sse[i];
        }

    // Truncation toward zero within the int range, and the trip between double pairs and float lanes (rounding to
    // nearest on the way down, overflow to infinity, exact on the way up).
    const float four[] = { 2.75f, -2.75f, 0.5f, -2.0e9f };
    EXPECT_EQ (lanesOf (ScalarFloatPair::load (four).truncated()), lanesOf (SseFloatPair::load (four).truncated()));
    int scalarWholes[4], sseWholes[4];
    EXPECT_EQ (lanesOf (ScalarFloatPair::load (four).truncated (scalarWholes)),
               lanesOf (SseFloatPair::load (four).truncated (sseWholes)));
    EXPECT_TRUE (std::equal (scalarWholes, scalarWholes + 4, sseWholes));
    EXPECT_EQ (sseWholes[3], -2000000000);
    const float indices[] = { 2.75f, 0.5f, 127.9f, 1.0e9f };
    std::uint64_t scalarPairs[2], ssePairs[2];
    EXPECT_EQ (lanesOf (ScalarFloatPair::load (indices).truncated (scalarPairs)),
               lanesOf (SseFloatPair::load (indices).truncated (ssePairs)));
    EXPECT_TRUE (std::equal (scalarPairs, scalarPairs + 2, ssePairs));
    EXPECT_EQ (ssePairs[0], 2u);
    EXPECT_EQ (ssePairs[1], 127u | std::uint64_t (1000000000) << 32);

    // The nearest whole number (ties to even) and its power of two, as exp2 splits its argument.
    const float near[] = { 2.5f, -3.5f, 125.7f, -126.0f };
    ScalarFloatPair scalarPower;
    SseFloatPair ssePower;
    const auto scalarWhole = ScalarFloatPair::load (near).nearestWhole (scalarPower);
    EXPECT_EQ (lanesOf (scalarWhole), lanesOf (SseFloatPair::load (near).nearestWhole (ssePower)));
    EXPECT_EQ (lanesOf (scalarPower), lanesOf (ssePower));
    EXPECT_EQ (lanesOf (scalarWhole), (std::array<float, 4>{ 2.0f, -4.0f, 126.0f, -126.0f }));
    EXPECT_EQ (lanesOf (scalarPower),
               (std::array<float, 4>{ 4.0f, 0.0625f, std::ldexp (1.0f, 126), std::ldexp (1.0f, -126) }));
    EXPECT_EQ (lanesOf (SseFloatPair::load (four).truncated()), (std::array<float, 4>{ 2.0f, -2.0f, 0.0f, -2.0e9f }));
    for (const auto& [l, r] : { std::pair{ 0.1, -1.0e300 }, std::pair{ 1.0e-320, 3.0e38 } })
    {
        const auto scalar = toFloatLanes (afw::dsp::ScalarDoublePair (l, r));
        EXPECT_EQ (lanesOf (scalar), lanesOf (toFloatLanes (afw::dsp::SseDoublePair (l, r))));
        EXPECT_EQ (lanesOf (scalar), (std::array<float, 4>{ (float)l, (float)r, 0.0f, 0.0f }));
    }
    const auto up = toDoublePair (ScalarFloatPair (0.1f, -3.0f));
    EXPECT_EQ (up.left(), (double)0.1f);
    EXPECT_EQ (up.right(), -3.0);
    EXPECT_EQ (toDoublePair (SseFloatPair (0.1f, -3.0f)).left(), up.left());
}
#endif
