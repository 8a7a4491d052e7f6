#pragma once

#include "engine/dsp/BiquadRBJ.h"
#include "engine/dsp/DriveGains.h"
#include "engine/dsp/PeakFollower.h"
#include "engine/dsp/SmootherGeneric.h"

#include <array>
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
        for (auto& follower : levelFollowers)
            follower.setAttackRelease (50.0, 50.0);
    }

    void init (double sampleRate) noexcept
    {
        driveSmoother.init (sampleRate);
        for (auto& follower : levelFollowers)
            follower.setSampleRate (sampleRate);
        for (auto& follower : ratioFollowers)
            follower.setSampleRate (sampleRate);
        dcHighPass.reset();
        dcHighPass.setSampleRate (sampleRate);
    }

    void setDriveTarget (double newDrive) noexcept { driveTarget = newDrive; }
    // How asymmetric the pre-shaping is, 0 to 1.
    void setAsymmetry (double newAsymmetry) noexcept { asymmetry = newAsymmetry; }
    PeakFollower& getRatioFollower (int channel) noexcept { return ratioFollowers[(size_t)channel]; }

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

    const juce::dsp::LookupTableTransform<float>& getCurveTable() const noexcept { return curveTable; }

    void process (double& left, double& right) noexcept
    {
        // A non-finite sample would stay in the followers and filter for good.
        if (!std::isfinite (left))
            left = 0.0;
        if (!std::isfinite (right))
            right = 0.0;

        const auto drive = driveSmoother.step (driveTarget);
        gains.update (drive);

        shapeSample (left, 0, gains.getInput(), gains.getMakeUp());
        shapeSample (right, 1, gains.getInput(), gains.getMakeUp());
        dcHighPass.processStereo (left, right);
    }

    // One channel of the step before the DC high-pass.
    void shapeSample (double& x, int channel, double inputGain, double compensation) noexcept
    {
        const auto m = (4.0 * asymmetry * x * x + (1.0 - 0.9 * asymmetry) * x) * inputGain;

        auto level = std::abs (m);
        levelFollowers[(size_t)channel].process (level);
        const auto v = m + biasFactor * level;

        const auto w = (double)curveTable.processSample ((float)v);
        auto ratio = std::abs (v) / std::abs (w);
        if (!std::isfinite (ratio))
            ratio = 1.0;

        ratioFollowers[(size_t)channel].process (ratio);
        x = v / ratio * compensation;
    }

private:
    double driveTarget = 0.0, asymmetry = 0.0;
    SmootherGeneric<double> driveSmoother{ 20.0 };
    DriveGains<inputGainDb, outputGainDb, float> gains;
    std::array<PeakFollower, 2> levelFollowers, ratioFollowers;
    BiquadRBJ dcHighPass{ BiquadRBJ::highPass, 20.0, 0.5 };
    juce::dsp::LookupTableTransform<float> curveTable;
};
