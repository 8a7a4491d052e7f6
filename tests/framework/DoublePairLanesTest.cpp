#include "afw_dsp/simd/DoublePair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#if JUCE_USE_SSE_INTRINSICS
namespace
{
using afw::dsp::ScalarDoublePair;
using afw::dsp::SseDoublePair;

constexpr auto inf = std::numeric_limits<double>::infinity();
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

const std::vector<double> values{ 0.0,     -0.0,   1.0, -1.5, 0.7071, 1.0e-310, -3.0e-300, 2.5e300,
                                  123.456, -1.0e5, inf, -inf, nan,    1.0e-15,  -700.5,    88.0 };

// Equal as bit patterns, NaNs of any payload as one.
bool same (double a, double b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof a) == 0;
}

template<typename Pair>
Pair flag (typename Pair::Mask m)
{
    return select (m, Pair (1.0), Pair (0.0));
}

// Every lane-wise operation of the pair type, as one row of results per operand pair.
template<typename Pair>
std::vector<double> operations (double a, double b)
{
    const Pair x (a, b), y (b, a);
    const Pair results[] = { x + y,
                             x - y,
                             x * y,
                             x / y,
                             abs (x),
                             sqrt (x),
                             x.swapped(),
                             min (x, y),
                             max (x, y),
                             flag<Pair> (x < y),
                             flag<Pair> (x > y),
                             flag<Pair> (x <= y),
                             flag<Pair> (x == y),
                             flag<Pair> (isFinite (x)),
                             flag<Pair> (isFinite (x) && x < y),
                             flag<Pair> (x < y || isFinite (y)),
                             select (x < y, x, y),
                             Pair::interleaveLow (x, y),
                             Pair::interleaveHigh (x, y),
                             select (isFinite (x), min (max (x, Pair (-1.0e9)), Pair (1.0e9)), Pair (0.0)).truncated(),
                             logOfRatioInFloat (max (abs (x), Pair (1.0e-5)), max (abs (y), Pair (1.0e-5))),
                             expInFloat (x) };
    std::vector<double> lanes;
    for (const auto& r : results)
    {
        double stored[2];
        r.store (stored);
        lanes.insert (lanes.end(), { r.left(), r.right(), stored[0], stored[1] });
    }

    // Truncation of two pairs into float lanes, the operands held within the int range.
    const auto held = [] (Pair p)
    { return select (isFinite (p), min (max (p, Pair (-1.0e9)), Pair (1.0e9)), Pair (0.0)); };
    float floats[4];
    truncatedToFloatLanes (held (x), held (y * Pair (0.5))).store (floats);
    lanes.insert (lanes.end(), floats, floats + 4);
    return lanes;
}
} // namespace

// The portable pair is what processors without SSE2 run: its arithmetic, square roots, comparisons, masks, choices,
// lane moves, truncation (into float lanes too) and float forms of log and exp must give bit for bit what the SSE2
// pair gives, NaN and infinities included.
TEST (DoublePairLanes, ScalarPairMatchesTheSsePairBitForBit)
{
    for (const auto a : values)
        for (const auto b : values)
        {
            const auto scalar = operations<ScalarDoublePair> (a, b), sse = operations<SseDoublePair> (a, b);
            ASSERT_EQ (scalar.size(), sse.size());
            for (size_t i = 0; i < scalar.size(); ++i)
                EXPECT_TRUE (same (scalar[i], sse[i])) << a << ", " << b << ": result " << i / 4 << " lane " << i % 4
                                                       << ": " << scalar[i] << " against " << sse[i];
        }

    alignas (16) double pair[] = { 3.0, -4.0 };
    EXPECT_EQ (ScalarDoublePair::load (pair).right(), SseDoublePair::load (pair).right());
    EXPECT_EQ (ScalarDoublePair::loadAligned (pair).left(), SseDoublePair::loadAligned (pair).left());
    EXPECT_EQ (ScalarDoublePair::loadAligned (pair).right(), SseDoublePair::loadAligned (pair).right());

    // Truncation that also writes the whole numbers out, as table reads take them.
    const double halves[] = { 126.75, -2.5 };
    int scalarWholes[2], sseWholes[2];
    const auto scalarTruncated = ScalarDoublePair::load (halves).truncated (scalarWholes);
    const auto sseTruncated = SseDoublePair::load (halves).truncated (sseWholes);
    EXPECT_EQ (scalarTruncated.left(), sseTruncated.left());
    EXPECT_EQ (scalarTruncated.right(), sseTruncated.right());
    EXPECT_EQ (scalarWholes[0], 126);
    EXPECT_EQ (scalarWholes[1], -2);
    EXPECT_TRUE (std::equal (scalarWholes, scalarWholes + 2, sseWholes));
}
#endif

using afw::dsp::DoublePair;

TEST (DoublePairLanes, ExpMatchesTheLibraryFarBelowFloatResolution)
{
    // The characters take their gains through this: a relative error of 3e-10 is -190 dB, far below the float
    // output's resolution. Each lane is worked on its own.
    double worstExp = 0.0;
    for (double x = -700.0; x <= 700.0; x += 0.0137)
    {
        const auto y = exp (DoublePair (x, -0.5 * x));
        worstExp = std::max (
            { worstExp, std::abs (y.left() / std::exp (x) - 1.0), std::abs (y.right() / std::exp (-0.5 * x) - 1.0) });
    }
    EXPECT_LT (worstExp, 3.0e-10);
    EXPECT_EQ (exp (DoublePair (0.0)).left(), 1.0);
}

TEST (DoublePairLanes, FloatFormsOfLogRatioAndExpStayWithinFloatResolution)
{
    // The tube's reduction goes through these. Float rounding scales with the size of the logarithms and of the
    // exponent, so the errors are measured against 1 + that size: 2e-7 of it is -134 dB, below what a float output
    // resolves (the tube's exponents stay within about -25 .. 0). Ratios over the levels the tube floors (1e-5) to
    // far above full scale; exponents over the held range and past it.
    double worstLog = 0.0, worstExp = 0.0;
    for (double a = 1.0e-5; a < 1.0e6; a *= 1.0137)
        for (auto b : { 1.0e-5, 0.013, 0.7071, 1.0, 1.9999, 2.0, 3.0e5 })
        {
            const auto y = logOfRatioInFloat (DoublePair (a, b), DoublePair (b, a));
            const auto size = 1.0 + std::abs (std::log (a)) + std::abs (std::log (b));
            worstLog = std::max ({ worstLog, std::abs (y.left() - std::log (a / b)) / size,
                                   std::abs (y.right() - std::log (b / a)) / size });
        }
    for (double x = -87.0; x <= 87.0; x += 0.00731)
    {
        const auto y = expInFloat (DoublePair (x, -x));
        worstExp = std::max ({ worstExp, std::abs (y.left() / std::exp (x) - 1.0) / (1.0 + std::abs (x)),
                               std::abs (y.right() / std::exp (-x) - 1.0) / (1.0 + std::abs (x)) });
    }
    EXPECT_LT (worstLog, 2.0e-7);
    EXPECT_LT (worstExp, 2.0e-7);
    EXPECT_EQ (logOfRatioInFloat (DoublePair (1.0e-5), DoublePair (1.0e-5)).left(), 0.0);
    EXPECT_EQ (expInFloat (DoublePair (0.0)).right(), 1.0);
    EXPECT_NEAR (expInFloat (DoublePair (-1.0e4)).left(), std::exp (-87.0), 1.0e-5 * std::exp (-87.0));
    // The hold alone keeps the exponent within exp2's range: beyond it, and for NaN, the held end's value.
    const auto heldEnds = expInFloat (DoublePair (-87.0, 87.0));
    const auto beyond = expInFloat (DoublePair (std::numeric_limits<double>::quiet_NaN(), 1.0e300));
    EXPECT_EQ (beyond.left(), heldEnds.left());
    EXPECT_EQ (beyond.right(), heldEnds.right());
    EXPECT_TRUE (std::isfinite (logOfRatioInFloat (DoublePair (1.0e300), DoublePair (1.0e-5)).left()));
}
