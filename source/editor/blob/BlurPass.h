#pragma once

namespace Plugin
{
// One pass of the blob's separable blur. The passes alternate horizontal and vertical, and each spreads one texel
// step less than the one before; an intensity of 2.1 gives three passes of strength 1.1, 0.1 and -0.9.
struct BlurPass
{
    bool horizontal = true;
    float strength = 0.0f;

    // The shader reads two linearly filtered taps on each side, these many texel steps of the strength away.
    static constexpr float nearOffset = 1.3846154f;
    static constexpr float farOffset = 3.2307692f;

    // A pass of strength 0 reads every tap at the pixel itself and leaves the image as it is.
    bool changesPixels() const noexcept { return strength != 0.0f; }
    // How many pixels beyond a pixel, along its direction, the pass reads to write it.
    int reach() const noexcept;

    // The intensity comes from the engine's record: it is clamped to 0..maximumIntensity (not a number reads as 0),
    // so a corrupt record can never stall the render thread.
    static constexpr float maximumIntensity = 64.0f;
    static float clampIntensity (float intensity) noexcept;

    // Passes i = 0, 1, 2, ... while i < intensity.
    static int count (float intensity) noexcept;
    static BlurPass at (float intensity, int index) noexcept;
};
} // namespace Plugin
