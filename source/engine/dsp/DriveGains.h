#pragma once

#include "engine/dsp/DoublePair.h"

// Input gain and make-up of a saturator core for its smoothed drive (0 dB at drive 0, the given decibels at
// drive 1), worked out only again when the drive moves.
template<int inputGainDb, int outputGainDb>
class DriveGains
{
public:
    void update (double drive) noexcept
    {
        if (drive == lastDrive)
            return;

        // 10^(dB / 20) as e^(dB ln 10 / 20), both gains in one pair: the smoothed drive moves on most samples.
        constexpr auto nepersPerDecibel = 0.11512925464970229; // ln 10 / 20
        lastDrive = drive;
        const auto gains =
            exp (DoublePair (inputGainDb * nepersPerDecibel, outputGainDb * nepersPerDecibel) * DoublePair (drive));
        input = gains.left();
        makeUp = gains.right();
    }

    double getInput() const noexcept { return input; }
    double getMakeUp() const noexcept { return makeUp; }

private:
    double lastDrive = 0.0, input = 1.0, makeUp = 1.0;
};
