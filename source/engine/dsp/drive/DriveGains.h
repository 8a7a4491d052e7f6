#pragma once

#include "afw_dsp/simd/DoublePair.h"

#include <cmath>
#include <iterator>

using afw::dsp::DoublePair;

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

        // 10^(dB / 20) as e^(dB ln 10 / 20), both gains in one pair. The smoothed drive moves on most samples by
        // little, so a small step scales the gains by e^(step), whose Taylor polynomial of degree 6 is within 3e-16
        // of it there; every 16th move, and any large one, works the gains out afresh.
        constexpr auto nepersPerDecibel = 0.11512925464970229; // ln 10 / 20
        const DoublePair nepersPerDrive (inputGainDb * nepersPerDecibel, outputGainDb * nepersPerDecibel);
        const auto move = drive - lastDrive;
        lastDrive = drive;

        if (--movesUntilExact <= 0 || std::abs (move) > 0.003)
        {
            gains = exp (nepersPerDrive * DoublePair (drive));
            movesUntilExact = 16;
            return;
        }

        const auto step = nepersPerDrive * DoublePair (move);
        auto factor = taylor[0];
        for (size_t i = 1; i < std::size (taylor); ++i)
            factor = factor * step + taylor[i];
        gains = gains * factor;
    }

    double getInput() const noexcept { return gains.left(); }
    double getMakeUp() const noexcept { return gains.right(); }

private:
    double lastDrive = 0.0;
    DoublePair gains{ 1.0 };
    // The polynomial's coefficients in both lanes, highest power first, read from memory as they are: built from
    // scalars, each would cost a load and a shuffle on every move.
    const DoublePair taylor[7]{ 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0 };
    int movesUntilExact = 0;
};
