#include "editor/blob/BackFaceCulling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Plugin
{
namespace
{
// One step of the vertex shader's displace(): p += amplitude * cos (frequency * mix (a, b, direction) + phase), where
// a and b are swizzles of p (zxy and yzx; xxx and zyy; yyy and zxy). Its Jacobian is I + c S M, with c = amplitude *
// frequency, S the diagonal of the sines (each within [-1, 1]) and M = (1 - direction) A + direction B. The
// determinant is affine in each sine, so it is least at a corner of that cube; at |c| (|1 - direction| + |direction|)
// = 0.9 the least over every direction is 0.1 for the swizzles of the second and third steps, 0.21 for the first.
struct Step
{
    float amplitude, frequency, direction;

    float bound() const noexcept
    {
        return std::abs (amplitude * frequency) * (std::abs (1.0f - direction) + std::abs (direction));
    }
};

// The constants of the three steps in the blob's vertex shader.
std::array<Step, 3> stepsOf (const BlobParameters& r) noexcept
{
    const auto w = r.wobbleScale;
    return { Step{ w * (0.85f + r.warp.x), 0.5f + r.increment.x, r.warpDirection.x },
             Step{ w * (0.41f + r.warp.y), 15.0f + r.increment.y, r.warpDirection.y },
             Step{ w * (0.085f + r.warp.z), 25.0f * r.increment.z, r.warpDirection.z } };
}
} // namespace

float BackFaceCulling::stepBound (const BlobParameters& record) noexcept
{
    float largest = 0.0f;
    for (const auto& step : stepsOf (record))
    {
        const auto bound = step.bound();
        if (!std::isfinite (bound))
            return std::numeric_limits<float>::quiet_NaN();
        largest = std::max (largest, bound);
    }
    return largest;
}

float BackFaceCulling::largestOffset (const BlobParameters& record) noexcept
{
    // Each step moves every component by at most its amplitude.
    float sum = 0.0f;
    for (const auto& step : stepsOf (record))
        sum += std::abs (step.amplitude);
    return std::sqrt (3.0f) * sum;
}

bool BackFaceCulling::isExact (const BlobParameters& record, float sphereRadius, float cameraDistance) noexcept
{
    // Comparisons with not a number fail, so a corrupt record draws every triangle.
    return stepBound (record) <= largestStepBound && sphereRadius + largestOffset (record) < cameraDistance;
}
} // namespace Plugin
