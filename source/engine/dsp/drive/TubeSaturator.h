#pragma once

#include "engine/dsp/drive/BiquadRBJ.h"
#include "engine/dsp/drive/CurveTable.h"
#include "engine/dsp/drive/DriveGains.h"
#include "engine/dsp/drive/PeakFollower.h"
#include "engine/dsp/drive/SmootherGeneric.h"
#include "engine/dsp/drive/VolumeStereo.h"

#include <algorithm>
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
        reductionFollower.setSampleRate (sampleRate);
        for (auto* filter : { &biasLowPass, &dcHighPass })
        {
            filter->reset();
            filter->setSampleRate (sampleRate);
        }
        outputVolume.initialize (sampleRate, 2, 0);
    }

    void setDriveTarget (double newDrive) noexcept { driveTarget = newDrive; }
    void setMixTarget (double newMix) noexcept { mixTarget = newMix; }
    // Both channels' follower times; each channel keeps its own envelope.
    PeakFollower& getReductionFollower() noexcept { return reductionFollower; }
    VolumeStereo& getOutputVolume() noexcept { return outputVolume; }

    // Leaves values below 0.285 alone; a quadratic knee centred at 1.5, 2.43
    // wide, turns into a slope of 5/12 above it. The knee takes away c d^2 for
    // the distance d into it, and past it 7/12 of the further distance, which
    // meets the slope of 5/12 with the same value and the same slope.
    DoublePair knee (DoublePair u) const noexcept
    {
        const auto d = min (max (u - lanes.kneeStart, DoublePair (0.0)), lanes.kneeWidth);
        const auto past = max (u - lanes.kneeEnd, DoublePair (0.0));
        return u - d * d * lanes.kneeCurvature - past * lanes.slopeLost;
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

    const CurveTable& getCurveTable() const noexcept { return curveTable; }

    // Inlined into the drive's sample loop even though it is large: there the compiler keeps the lane constants of
    // the log and the exp at hand across samples instead of building each from a scalar on every call.
    forcedinline DoublePair process (DoublePair x) noexcept
    {
        // A non-finite sample would stay in the filters and followers for good.
        x = select (isFinite (x), x, DoublePair (0.0));

        const auto drive = driveSmoother.step (driveTarget);
        gains.update (drive);

        // The mix smoother steps once for each channel.
        const auto mixLeft = mixSmoother.step (mixTarget);
        const auto mixRight = mixSmoother.step (mixTarget);
        x = processPair (x, gains.getInput(), gains.getMakeUp(), { mixLeft, mixRight });
        return dcHighPass.process (outputVolume.process (x));
    }

    // The step of both channels before the output volume and DC high-pass, given the input gain, the make-up and
    // each channel's mix.
    DoublePair processPair (DoublePair x, double inputGain, double makeUp, DoublePair mix) noexcept
    {
        const auto u = knee (x * DoublePair (inputGain));

        const auto b = biasLowPass.process (u);
        const auto v = u + lanes.half * min (b, DoublePair (0.0));

        const auto w = curveTable.processPair (v);

        // The reduction through the follower and back to a gain. The follower moves the same in nepers as in
        // decibels, so it follows ln (|v| / |w|) and the gain is e^-reduction; both at float accuracy, which is far
        // finer than the float output resolves.
        const auto reduction =
            reductionFollower.process (logOfRatioInFloat (floored (v), floored (w)), reductionEnvelope);
        const auto gain = expInFloat (DoublePair (0.0) - reduction);

        return mix * (v * gain * DoublePair (makeUp)) + (lanes.one - mix) * x;
    }

private:
    // Levels below -100 dB count as -100 dB; the reduction across the curve then takes one log for the pair.
    DoublePair floored (DoublePair v) const noexcept { return max (abs (v), lanes.floorLevel); }

    // The step's constants in both lanes, read from memory as they are: the compiler would otherwise build each from
    // a scalar on every sample, for want of registers to keep them in.
    struct Lanes
    {
        DoublePair kneeStart, kneeWidth, kneeEnd, kneeCurvature, slopeLost, half, one, floorLevel;
    };
    const Lanes lanes{ 0.285, 2.43, 2.715, 7.0 / 12.0 / 4.86, 7.0 / 12.0, 0.5, 1.0, 1.0e-5 };

    double driveTarget = 0.0, mixTarget = 0.0;
    SmootherGeneric<double> driveSmoother{ 20.0 }, mixSmoother{ 20.0 };
    DriveGains<inputGainDb, outputGainDb> gains;
    PeakFollower reductionFollower;
    DoublePair reductionEnvelope{ 0.0 };
    BiquadRBJ biasLowPass{ BiquadRBJ::lowPass, 10.0, 0.707 };
    BiquadRBJ dcHighPass{ BiquadRBJ::highPass, 20.0, 0.5 };
    VolumeStereo outputVolume;
    CurveTable curveTable;
};
