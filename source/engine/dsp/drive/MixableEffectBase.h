#pragma once

// Base of the effects that the drive and crush units prepare through one call.
class MixableEffectBase
{
public:
    virtual ~MixableEffectBase() = default;

    virtual void initialize (double sampleRate, int numChannels, int blockSize) = 0;
};
