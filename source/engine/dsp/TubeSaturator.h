#pragma once

#include "engine/dsp/BiquadRBJ.h"
#include "engine/dsp/DriveGains.h"
#include "engine/dsp/PeakFollower.h"
#include "engine/dsp/SmootherGeneric.h"
#include "engine/dsp/VolumeStereo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <juce_dsp/juce_dsp.h>

// The tube core: a soft knee on the positive side, a bias that pushes
// negative swings further (from a 10 Hz low-pass of the signal), then an
// asymmetric curve that saturates at 2 above and -1 below. The level
// difference across the curve goes through a follower per channel and is
// applied back as a gain; a drive-dependent make-up, a mix with the input, an
// output volume and a DC high-pass follow.
template<int inputGainDb, int outputGainDb>
class TubeSaturator
{
public:
    static constexpr int curveExponent = 51;

    TubeSaturator()
    {
        curveTable.initialise ([] (float x) { return curve (x); }, -4.0f, 2.0f, 256);
    }

    void init (double sampleRate) noexcept
    {
        driveSmoother.init (sampleRate);
        mixSmoother.init (sampleRate);
        for (auto& follower : reductionFollowers)
            follower.setSampleRate (sampleRate);
        for (auto* filter : { &biasLowPass, &dcHighPass })
        {
            filter->reset();
            filter->setSampleRate (sampleRate);
        }
        outputVolume.initialize (sampleRate, 2, 0);
    }

    void setDriveTarget (double newDrive) noexcept { driveTarget = newDrive; }
    void setMixTarget (double newMix) noexcept { mixTarget = newMix; }
    PeakFollower& getReductionFollower (int channel) noexcept { return reductionFollowers[(size_t)channel]; }
    VolumeStereo& getOutputVolume() noexcept { return outputVolume; }

    // Leaves values below 0.285 alone; a quadratic knee centred at 1.5, 2.43
    // wide, turns into a slope of 5/12 above it.
    static double knee (double u) noexcept
    {
        if (u < 0.285)
            return u;
        if (u <= 2.715)
            return u + (u - 0.285) * (u - 0.285) * (-7.0 / 12.0) / 4.86;
        return 1.5 + (u - 1.5) * 5.0 / 12.0;
    }

    // tanh below 0, linear up to 1 at 50/51, a polynomial shoulder up to 2 at
    // 2 - 1/51, and 2 beyond.
    static float curve (float x) noexcept
    {
        constexpr auto n = (double)curveExponent;
        constexpr auto k = n / (n - 1.0);
        const auto v = (double)x;
        if (v < 0.0)
            return (float)std::tanh (k * v);
        if (v < (n - 1.0) / n)
            return (float)(k * v);
        if (v <= 2.0 - 1.0 / n)
        {
            const auto t = v - (n - 1.0) / n;
            return (float)(1.0 + k * (t - std::pow (t, n) / n));
        }
        return 2.0f;
    }

    const juce::dsp::LookupTableTransform<float>& getCurveTable() const noexcept { return curveTable; }

    void process (double& left, double& right) noexcept
    {
        // A non-finite sample would stay in the filters and followers for good.
        if (!std::isfinite (left))
            left = 0.0;
        if (!std::isfinite (right))
            right = 0.0;

        const auto drive = driveSmoother.step (driveTarget);
        gains.update (drive);

        processSample (left, 0, drive, gains.getInput());
        processSample (right, 1, drive, gains.getInput());
        outputVolume.process (left, right);
        dcHighPass.processStereo (left, right);
    }

    // One channel of the step, given the smoothed drive and the input gain.
    void processSample (double& x, int channel, double drive, double inputGain) noexcept
    {
        const auto u = knee (x * inputGain);

        auto b = biasLowPass.processSample (channel, u);
        if (std::abs (b) < 2.22507e-308)
            b = 0.0;
        const auto v = u + 0.5 * std::min (b, 0.0);

        const auto w = (double)curveTable.processSample ((float)v);
        const auto mix = mixSmoother.step (mixTarget);

        auto reduction = 20.0 * std::log10 (floored (v) / floored (w));
        reductionFollowers[(size_t)channel].process (reduction);
        const auto gain = (double)std::exp ((float)(-reduction * 0.11512925464970229)); // 10^(-dB / 20)
        gains.update (drive);

        x = mix * (v * gain * gains.getMakeUp()) + (1.0 - mix) * x;
    }

private:
    // Levels below -100 dB count as -100 dB; the reduction across the curve then takes one log for the pair.
    static double floored (double v) noexcept { return std::max (std::abs (v), 1.0e-5); }

    double driveTarget = 0.0, mixTarget = 0.0;
    SmootherGeneric<double> driveSmoother{ 20.0 }, mixSmoother{ 20.0 };
    DriveGains<inputGainDb, outputGainDb, float> gains;
    std::array<PeakFollower, 2> reductionFollowers;
    BiquadRBJ biasLowPass{ BiquadRBJ::lowPass, 10.0, 0.707 };
    BiquadRBJ dcHighPass{ BiquadRBJ::highPass, 20.0, 0.5 };
    VolumeStereo outputVolume;
    juce::dsp::LookupTableTransform<float> curveTable;
};
