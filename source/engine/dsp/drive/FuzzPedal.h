#pragma once

#include "engine/dsp/drive/FuzzSaturator.h"
#include "engine/dsp/drive/MixableEffectBase.h"
#include "engine/dsp/drive/VolumeStereo.h"

// Fuzz character: the fuzz core (+56 dB in, -16 dB make-up at full drive,
// always fully wet) and an output volume.
class FuzzPedal : public MixableEffectBase
{
public:
    using Core = FuzzSaturator<56, -16>;

    void initialize (double sampleRate, int numChannels, int blockSize) override;

    DoublePair process (DoublePair x) noexcept { return volume.process (core.process (x)); }

    Core& getCore() noexcept { return core; }
    VolumeStereo& getVolume() noexcept { return volume; }

private:
    Core core;
    VolumeStereo volume;
};
