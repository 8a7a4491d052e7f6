#pragma once

#include "engine/dsp/drive/BiquadRBJ.h"
#include "engine/dsp/drive/CurveTable.h"
#include "engine/dsp/drive/DriveGains.h"
#include "engine/dsp/drive/PeakFollower.h"
#include "engine/dsp/drive/SmootherGeneric.h"

#include <cmath>
#include <juce_dsp/juce_dsp.h>

// The fuzz core: an asymmetric quadratic pre-shaping, a bias that follows the
// level, and a cubic curve that clips hard at ±1. The ratio of level across
// the curve goes through a follower per channel; a DC high-pass follows.
template<int inputGainDb, int outputGainDb>
class FuzzSaturator
{
public:
    static constexpr int curveExponent = 3;
    static constexpr double biasFactor = -0.65;

    FuzzSaturator()
    {
        curveTable.initialise ([] (float x) { return curve (x); }, -1.0f, 1.0f, 129);
    }

    void init (double sampleRate) noexcept
    {
        driveSmoother.init (sampleRate);
        levelFollower.setSampleRate (sampleRate);
        ratioFollower.setSampleRate (sampleRate);
        dcHighPass.reset();
        dcHighPass.setSampleRate (sampleRate);
    }

    void setDriveTarget (double newDrive) noexcept { driveTarget = newDrive; }
    // How asymmetric the pre-shaping is, 0 to 1.
    void setAsymmetry (double newAsymmetry) noexcept { asymmetry = newAsymmetry; }
    // Both channels' ratio follower times; each channel keeps its own envelope.
    PeakFollower& getRatioFollower() noexcept { return ratioFollower; }

    // (x - x^n / n) * n / (n - 1) between -1 and 1, clipped to ±1 outside.
    static float curve (float x) noexcept
    {
        if (x >= 1.0f)
            return 1.0f;
        if (x <= -1.0f)
            return -1.0f;
        constexpr auto n = (float)curveExponent;
        return (x - std::pow (x, n) / n) * n / (n - 1.0f);
    }

    const CurveTable& getCurveTable() const noexcept { return curveTable; }

    DoublePair process (DoublePair x) noexcept
    {
        // A non-finite sample would stay in the followers and filter for good.
        x = select (isFinite (x), x, DoublePair (0.0));

        const auto drive = driveSmoother.step (driveTarget);
        gains.update (drive);

        return dcHighPass.process (shapePair (x, gains.getInput(), gains.getMakeUp()));
    }

    // The step of both channels before the DC high-pass.
    DoublePair shapePair (DoublePair x, double inputGain, double compensation) noexcept
    {
        const auto m =
            (DoublePair (4.0 * asymmetry) * x * x + DoublePair (1.0 - 0.9 * asymmetry) * x) * DoublePair (inputGain);

        const auto level = levelFollower.process (abs (m), levelEnvelope);
        const auto v = m + DoublePair (biasFactor) * level;

        const auto w = curveTable.processPair (v);
        auto ratio = abs (v) / abs (w);
        ratio = select (isFinite (ratio), ratio, DoublePair (1.0));

        ratio = ratioFollower.process (ratio, ratioEnvelope);
        return v / ratio * DoublePair (compensation);
    }

private:
    double driveTarget = 0.0, asymmetry = 0.0;
    SmootherGeneric<double> driveSmoother{ 20.0 };
    DriveGains<inputGainDb, outputGainDb> gains;
    PeakFollower levelFollower{ 50.0, 50.0 }, ratioFollower;
    DoublePair levelEnvelope{ 0.0 }, ratioEnvelope{ 0.0 };
    BiquadRBJ dcHighPass{ BiquadRBJ::highPass, 20.0, 0.5 };
    CurveTable curveTable;
};
