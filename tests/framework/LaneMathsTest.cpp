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
    std::function<double (double)> exact;
    double from, to, relativeBound;
};

const std::vector<Function>& functions()
{
    using afw::dsp::FloatPair;
    static const std::vector<Function> all{
        { "exp2", [] (float x) { return afw::dsp::exp2 (x); }, [] (FloatPair x) { return afw::dsp::exp2 (x); },
          [] (double x) { return std::exp2 (x); }, -125.9, 125.9, 1.0e-6 },
        { "sinPi", [] (float x) { return afw::dsp::sinPi (x); }, [] (FloatPair x) { return afw::dsp::sinPi (x); },
          [] (double x) { return std::sin (M_PI * x); }, -0.5, 0.5, 5.0e-7 },
        { "tanPi", [] (float x) { return afw::dsp::tanPi (x); }, [] (FloatPair x) { return afw::dsp::tanPi (x); },
          [] (double x) { return std::tan (M_PI * x); }, 1.0e-6, 0.4999, 1.0e-6 },
    };
    return all;
}

std::vector<float> sweep (double from, double to)
{
    std::vector<float> xs;
    constexpr int points = 20001;
    for (int i = 0; i < points; ++i)
        xs.push_back ((float)(from + (to - from) * i / (points - 1)));
    return xs;
}
} // namespace

// Scalar control code and vector kernels take the same forms: every lane of the lane type gives bit for bit what the
// float form gives its value, out of range and NaN included.
TEST (LaneMaths, LanesGiveWhatTheFloatFormGives)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& f : functions())
    {
        SCOPED_TRACE (f.name);
        auto xs = sweep (f.from, f.to);
        xs.insert (xs.end(), { 0.0f, -0.0f, 0.5f, -0.5f, 200.0f, -200.0f, nan });
        for (size_t i = 0; i + 4 <= xs.size(); i += 4)
        {
            std::array<float, 4> lanes;
            f.lanes (afw::dsp::FloatPair::load (xs.data() + i)).store (lanes.data());
            for (size_t k = 0; k < 4; ++k)
            {
                const auto scalar = f.scalar (xs[i + k]);
                EXPECT_EQ (std::memcmp (&scalar, &lanes[k], sizeof scalar), 0) << xs[i + k];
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
        for (const auto x : sweep (f.from, f.to))
        {
            const auto exact = f.exact ((double)x);
            if (exact != 0.0)
                worst = std::max (worst, std::abs ((double)f.scalar (x) - exact) / std::abs (exact));
        }
        std::printf ("%s: largest relative error %.3g\n", f.name, worst);
        EXPECT_LT (worst, f.relativeBound) << f.name;
    }
}
