#pragma once

#include <cmath>

// Input gain and make-up of a saturator core for its smoothed drive (0 dB at
// drive 0, the given decibels at drive 1), worked out in the precision of
// PowerType and only again when the drive moves.
template<int inputGainDb, int outputGainDb, typename PowerType>
class DriveGains
{
public:
    void update (double drive) noexcept
    {
        if (drive == lastDrive)
            return;

        // 10^(dB / 20) as e^(dB * ln 10 / 20): the smoothed drive moves on most samples, and exp costs half a pow.
        constexpr auto nepersPerDecibel = 0.11512925464970229; // ln 10 / 20
        lastDrive = drive;
        input = (double)std::exp ((PowerType)(inputGainDb * drive * nepersPerDecibel));
        makeUp = (double)std::exp ((PowerType)(outputGainDb * drive * nepersPerDecibel));
    }

    double getInput() const noexcept { return input; }
    double getMakeUp() const noexcept { return makeUp; }

private:
    double lastDrive = 0.0, input = 1.0, makeUp = 1.0;
};
