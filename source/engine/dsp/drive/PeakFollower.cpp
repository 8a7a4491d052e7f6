/*
 * Turns the attack and release times into per-sample coefficients whenever a time or the sample
 * rate changes, so process only reads them; the envelope carries on.
 */
#include "engine/dsp/drive/PeakFollower.h"

#include <cmath>

PeakFollower::PeakFollower (double initialAttackMs, double initialReleaseMs)
    : attackMs (initialAttackMs)
    , releaseMs (initialReleaseMs)
{
    updateCoefficients();
}

void PeakFollower::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateCoefficients();
}

void PeakFollower::setAttackRelease (double newAttackMs, double newReleaseMs) noexcept
{
    attackMs = newAttackMs;
    releaseMs = newReleaseMs;
    updateCoefficients();
}

double PeakFollower::coefficientFor (double ms) const noexcept
{
    // 99 % of a step within the time; at once for a time of 0.
    const auto steps = ms * 0.001 * sampleRate;
    // 10 ms at 44100 Hz is 441 steps, which gives about 0.0104.
    return steps > 0.0 ? 1.0 - std::exp (-4.605 / steps) : 1.0;
}

void PeakFollower::updateCoefficients() noexcept
{
    attackCoefficient = coefficientFor (attackMs);
    releaseCoefficient = coefficientFor (releaseMs);
    attackPair = DoublePair (attackCoefficient);
    releasePair = DoublePair (releaseCoefficient);
    // Exact comparison works because coefficientFor returns a literal 1.0 for a time of 0.
    instant = attackCoefficient == 1.0 && releaseCoefficient == 1.0;
}
