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

        lastDrive = drive;
        input = (double)std::pow ((PowerType)10, (PowerType)(inputGainDb * drive * 0.05));
        makeUp = (double)std::pow ((PowerType)10, (PowerType)(outputGainDb * drive * 0.05));
    }

    double getInput() const noexcept { return input; }
    double getMakeUp() const noexcept { return makeUp; }

private:
    double lastDrive = 0.0, input = 1.0, makeUp = 1.0;
};
