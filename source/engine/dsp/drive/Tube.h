#pragma once

#include "engine/dsp/drive/BiquadRBJ.h"
#include "engine/dsp/drive/MixableEffectBase.h"
#include "engine/dsp/drive/TubeSaturator.h"

// Tube character: the tube core (+56 dB in, -24 dB make-up at full drive, with
// its own volume and DC high-pass) and an output low-pass that closes from
// 20 kHz towards 13 kHz as the drive rises.
class Tube : public MixableEffectBase
{
public:
    using Core = TubeSaturator<56, -24>;

    static constexpr double lowestCutoff = 13000.0;
    static constexpr double highestCutoff = 20000.0;

    void initialize (double sampleRate, int numChannels, int blockSize) override;

    // Inlined with its core into the drive's sample loop (see TubeSaturator::process).
    forcedinline DoublePair process (DoublePair x) noexcept { return lowPass.process (core.process (x)); }

    Core& getCore() noexcept { return core; }
    BiquadRBJ& getLowPass() noexcept { return lowPass; }

private:
    Core core;
    BiquadRBJ lowPass{ BiquadRBJ::lowPass, highestCutoff, 0.5 };
};
