#pragma once

// The frequency axis shared by everything a filter display draws: ten octaves from 20 Hz (20 to 20 480 Hz) across
// the width. Grid lines, response curves and spectra all place frequencies through it, so a 1 kHz grid line lies
// under a 1 kHz peak.
class FrequencyAxis
{
public:
    static constexpr float lowestHz = 20.0f;
    static constexpr float numOctaves = 10.0f;

    // Where a frequency lies as a proportion of the width; not limited, so frequencies below 20 Hz and above
    // 20 480 Hz fall outside 0..1. Zero and negative frequencies give 0.
    static float proportionOf (float hz) noexcept;
};
