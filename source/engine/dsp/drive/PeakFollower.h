#pragma once

#include "afw_dsp/simd/DoublePair.h"

using afw::dsp::DoublePair;

// Attack/release follower of a value: moves its envelope towards each input
// with the attack coefficient when rising and the release one when falling.
class PeakFollower
{
public:
    PeakFollower (double initialAttackMs = 0.0, double initialReleaseMs = 0.0);

    void setSampleRate (double newSampleRate) noexcept;
    void setAttackRelease (double newAttackMs, double newReleaseMs) noexcept;

    // Replaces x by the new envelope and returns true; returns false, changing
    // nothing, when x already equals the envelope.
    bool process (double& x) noexcept
    {
        if (x == envelope)
            return false;

        envelope += (x - envelope) * (x > envelope ? attackCoefficient : releaseCoefficient);

        // A release towards silence must not run into subnormals.
        if (envelope < 1.0e-30 && envelope > -1.0e-30)
            envelope = 0.0;

        x = envelope;
        return true;
    }

    // The same step for a stereo pair whose envelope the owner keeps, with this follower's times.
    DoublePair process (DoublePair x, DoublePair& pairEnvelope) const noexcept
    {
        // An input equal to the envelope leaves it as it is, as in the scalar step.
        const auto coefficient = select (x > pairEnvelope, attackPair, releasePair);
        auto next = pairEnvelope + (x - pairEnvelope) * coefficient;
        next = select (abs (next) < DoublePair (1.0e-30), DoublePair (0.0), next);
        pairEnvelope = next;
        return next;
    }

    double getEnvelope() const noexcept { return envelope; }
    // True when both times are 0: the envelope is then every input itself.
    bool isInstant() const noexcept { return instant; }

private:
    double coefficientFor (double ms) const noexcept;
    void updateCoefficients() noexcept;

    double sampleRate = 44100.0;
    double attackMs, releaseMs;
    double attackCoefficient = 1.0, releaseCoefficient = 1.0;
    // Both coefficients in both lanes, so that a pair step loads them as they are.
    DoublePair attackPair{ 1.0 }, releasePair{ 1.0 };
    // Worked out with the coefficients: a saturator asks on every sample.
    bool instant = true;
    double envelope = 0.0;
};
