#pragma once

#include <algorithm>
#include <cmath>

namespace afw::dsp
{
// A magnitude in dB for drawing, held within +-200 dB: zero, infinite and NaN magnitudes
// (a notch hit exactly, a degenerate filter record) still give a value a path can use.
inline double toBoundedDecibels (double magnitude) noexcept
{
    constexpr double floorDb = -200.0, ceilingDb = 200.0;
    const auto db = 20.0 * std::log10 (magnitude);
    return db > floorDb ? std::min (db, ceilingDb) : floorDb;
}
} // namespace afw::dsp
