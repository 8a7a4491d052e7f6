#pragma once

#include "afw_dsp/simd/DoublePair.h"
#include "engine/dsp/drive/MixableEffectBase.h"
#include "engine/dsp/drive/SmootherGeneric.h"

using afw::dsp::DoublePair;

// Output volume of a stereo pair, with its gain smoothed over 20 ms.
class VolumeStereo : public MixableEffectBase
{
public:
    void initialize (double sampleRate, int numChannels, int blockSize) override;

    void setTargetGain (double linearGain) noexcept { targetGain = linearGain; }

    // One smoother step; both channels take the same gain.
    DoublePair process (DoublePair x) noexcept { return x * DoublePair (nextGain()); }

    // The smoother step alone, for an owner that folds the gain into one of its own.
    double nextGain() noexcept { return smoother.step (targetGain); }

private:
    double targetGain = 1.0;
    SmootherGeneric<double> smoother{ 20.0, 1.0 };
};
