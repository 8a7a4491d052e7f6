#include "afw_dsp/simd/LaneMaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
struct Function
{
    const char* name;
    std::function<float (float)> scalar;
    std::function<afw::dsp::FloatPair (afw::dsp::FloatPair)> lanes;
    std::function<afw::dsp::ScalarFloatPair (afw::dsp::ScalarFloatPair)> plainLanes;
    std::function<double (double)> exact;
    // The range, swept in even steps (of the logarithm where geometric), and the bound on the error, relative or
    // absolute.
    double from, to;
    bool geometric;
    double bound;
    bool relative;
};

const std::vector<Function>& functions()
{
    using afw::dsp::FloatPair;
    static const std::vector<Function> all{
        { "exp2", [] (float x) { return afw::dsp::exp2 (x); }, [] (FloatPair x) { return afw::dsp::exp2 (x); },
          [] (afw::dsp::ScalarFloatPair x) { return afw::dsp::exp2 (x); }, [] (double x) { return std::exp2 (x); }, -125.9, 125.9,
          false, 1.0e-6, true },
        { "sinPi", [] (float x) { return afw::dsp::sinPi (x); }, [] (FloatPair x) { return afw::dsp::sinPi (x); },
          [] (afw::dsp::ScalarFloatPair x) { return afw::dsp::sinPi (x); }, [] (double x) { return std::sin (M_PI * x); }, -0.5,
          0.5, false, 5.0e-7, true },
        { "tanPi", [] (float x) { return afw::dsp::tanPi (x); }, [] (FloatPair x) { return afw::dsp::tanPi (x); },
          [] (afw::dsp::ScalarFloatPair x) { return afw::dsp::tanPi (x); }, [] (double x) { return std::tan (M_PI * x); }, 1.0e-6,
          0.4999, false, 1.0e-6, true },
        // The crusher's level ratios, from the -100 dB floor over the largest output to the largest output over it;
        // near 17 octaves the result's own rounding is up to 9.5e-7.
        { "log2", [] (float x) { return afw::dsp::log2 (x); }, [] (FloatPair x) { return afw::dsp::log2 (x); },
          [] (afw::dsp::ScalarFloatPair x) { return afw::dsp::log2 (x); }, [] (double x) { return std::log2 (x); }, 1.0e-5, 1.5e5,
          true, 1.0e-6, false },
    };
    return all;
}

std::vector<float> sweep (const Function& f)
{
    std::vector<float> xs;
    constexpr int points = 20001;
    const auto from = f.geometric ? std::log (f.from) : f.from, to = f.geometric ? std::log (f.to) : f.to;
    for (int i = 0; i < points; ++i)
    {
        const auto x = from + (to - from) * i / (points - 1);
        xs.push_back ((float)(f.geometric ? std::exp (x) : x));
    }
    return xs;
}
} // namespace

// Scalar control code and vector kernels take the same forms: every lane of the SSE lane type and of a portable one
// (worked lane by lane) gives bit for bit what the float form gives its value, out of range and NaN included.
TEST (LaneMaths, LanesGiveWhatTheFloatFormGives)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& f : functions())
    {
        SCOPED_TRACE (f.name);
        auto xs = sweep (f);
        if (!f.geometric)
            xs.insert (xs.end(), { 0.0f, -0.0f, 0.5f, -0.5f, 200.0f, -200.0f, nan });
        for (size_t i = 0; i + 4 <= xs.size(); i += 4)
        {
            std::array<float, 4> lanes, plain;
            f.lanes (afw::dsp::FloatPair::load (xs.data() + i)).store (lanes.data());
            f.plainLanes (afw::dsp::ScalarFloatPair::load (xs.data() + i)).store (plain.data());
            for (size_t k = 0; k < 4; ++k)
            {
                const auto scalar = f.scalar (xs[i + k]);
                EXPECT_EQ (std::memcmp (&scalar, &lanes[k], sizeof scalar), 0) << xs[i + k];
                EXPECT_EQ (std::memcmp (&scalar, &plain[k], sizeof scalar), 0) << xs[i + k];
            }
        }
    }
}

// The worst error against the library's function over the range each is used in.
TEST (LaneMaths, StayWithinTheirBounds)
{
    for (const auto& f : functions())
    {
        double worst = 0.0;
        for (const auto x : sweep (f))
        {
            const auto exact = f.exact ((double)x);
            if (exact != 0.0 || !f.relative)
                worst =
                    std::max (worst, std::abs ((double)f.scalar (x) - exact) / (f.relative ? std::abs (exact) : 1.0));
        }
        std::printf ("%s: largest %s error %.3g\n", f.name, f.relative ? "relative" : "absolute", worst);
        EXPECT_LT (worst, f.bound) << f.name;
    }
}
