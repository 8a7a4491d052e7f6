#include "editor/blob/BlurPass.h"

#include <cmath>

namespace Plugin
{
float BlurPass::clampIntensity (float intensity) noexcept
{
    if (!(intensity > 0.0f))
        return 0.0f;
    return intensity < maximumIntensity ? intensity : maximumIntensity;
}

int BlurPass::count (float intensity) noexcept
{
    return (int)std::ceil (clampIntensity (intensity));
}

int BlurPass::reach() const noexcept
{
    // The far tap, and the texel beyond it that linear filtering blends in.
    return (int)std::ceil (farOffset * std::abs (strength)) + 1;
}

BlurPass BlurPass::at (float intensity, int index) noexcept
{
    return { index % 2 == 0, clampIntensity (intensity) - (float)index - 1.0f };
}
} // namespace Plugin
