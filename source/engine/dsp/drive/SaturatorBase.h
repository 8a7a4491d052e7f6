#pragma once

#include "afw_dsp/simd/DoublePair.h"
#include "engine/dsp/drive/DriveGains.h"
#include "engine/dsp/drive/PeakFollower.h"
#include "engine/dsp/drive/SmootherGeneric.h"

#include <algorithm>
#include <cmath>

using afw::dsp::DoublePair;

// The tape core. The mean magnitude of both channels, raised by a
// drive-dependent input gain, goes through a tanh-like curve; the level
// difference across the curve, through a follower, becomes one gain that both
// channels share. With an instant follower a mono signal is shaped exactly by
// the curve. A drive-dependent make-up follows, and the result cross-fades
// with the input by a smoothed mix.
template<int inputGainDb, int outputGainDb>
class SaturatorBase
{
public:
    void init (double sampleRate) noexcept
    {
        reductionFollower.setSampleRate (sampleRate);
        controlSmoother.init (sampleRate);
    }

    void setDriveTarget (double newDrive) noexcept { driveTarget = newDrive; }
    void setMixTarget (double newMix) noexcept { mixTarget = newMix; }
    PeakFollower& getReductionFollower() noexcept { return reductionFollower; }

    // The [7/6] Pade approximant of tanh.
    static void saturate (double& v) noexcept { v *= saturationRatio (v); }

    // The curve's output over its input, tanh (v) / v in the approximant: within 0..1, 1 at v = 0.
    static double saturationRatio (double v) noexcept
    {
        const auto v2 = v * v;
        return (135135.0 + v2 * (17325.0 + v2 * (378.0 + v2))) /
               (135135.0 + v2 * (62370.0 + v2 * (3150.0 + v2 * 28.0)));
    }

    // One stereo step; outputGain scales the result (an output volume folded into the one gain of the step).
    DoublePair process (DoublePair x, double outputGain = 1.0) noexcept
    {
        // A non-finite sample would stay in the follower for good.
        x = select (isFinite (x), x, DoublePair (0.0));

        const auto controls = controlSmoother.step (DoublePair (driveTarget, mixTarget));
        const auto drive = controls.left(), mix = controls.right();
        const auto level = (std::abs (x.left()) + std::abs (x.right())) * 0.5;

        gains.update (drive);
        const auto inputGain = gains.getInput();
        const auto driven = level * inputGain;
        const auto ratio = saturationRatio (driven);
        const auto shaped = driven * ratio;

        // The level ratio across the curve, 10^((dB(shaped) - dB(driven)) / 20). An instant follower passes the
        // reduction through unchanged, so the ratio is the curve's own above the floor, where the levels need no
        // flooring; its envelope then stays where it was.
        const auto across = !reductionFollower.isInstant() ? followedRatio (driven, shaped)
                            : shaped >= floorLevel         ? ratio
                                                           : floored (shaped) / floored (driven);
        const auto gain = across * inputGain * gains.getMakeUp();

        // The cross-fade with the input is one more gain on it.
        return x * DoublePair ((mix * gain + (1.0 - mix)) * outputGain);
    }

private:
    // 20 log10 x as this factor times ln x: glibc's log is the cheaper of the two.
    static constexpr double decibelsPerNeper = 8.6858896380650366;

    // Levels below -96 dB count as -96 dB.
    static constexpr double floorLevel = 1.5848931924611134e-5;
    static double floored (double v) noexcept { return std::max (std::abs (v), floorLevel); }

    // The reduction in decibels, one log for the pair, through the follower and back to a ratio.
    double followedRatio (double driven, double shaped) noexcept
    {
        auto reduction = decibelsPerNeper * std::log (floored (driven) / floored (shaped));
        reductionFollower.process (reduction);
        return std::pow (10.0, -reduction / 20.0);
    }

    double driveTarget = 0.0, mixTarget = 0.0;
    PeakFollower reductionFollower;
    // The drive and the mix, one lane each.
    SmootherGeneric<DoublePair> controlSmoother{ 20.0 };
    DriveGains<inputGainDb, outputGainDb> gains;
};
