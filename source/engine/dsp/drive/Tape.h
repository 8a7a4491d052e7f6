#pragma once

#include "engine/dsp/drive/BiquadRBJ.h"
#include "engine/dsp/drive/MixableEffectBase.h"
#include "engine/dsp/drive/SaturatorBase.h"
#include "engine/dsp/drive/VolumeStereo.h"

// Tape character: the tape core (+30 dB in, -20 dB make-up at full drive),
// an output volume and a high shelf at 1 kHz.
class Tape : public MixableEffectBase
{
public:
    using Core = SaturatorBase<30, -20>;

    void initialize (double sampleRate, int numChannels, int blockSize) override;

    // Core and volume (one gain), then shelf: one stereo step.
    DoublePair process (DoublePair x) noexcept { return highShelf.process (core.process (x, volume.nextGain())); }

    Core& getCore() noexcept { return core; }
    VolumeStereo& getVolume() noexcept { return volume; }
    BiquadRBJ& getHighShelf() noexcept { return highShelf; }

private:
    Core core;
    VolumeStereo volume;
    BiquadRBJ highShelf{ BiquadRBJ::highShelf, 1000.0, 0.5, 0.0 };
};
