#pragma once

#include "afw_dsp/IirHilbert.h"

namespace transient_shaper
{
// The magnitude of the analytic signal, from the two outputs of an IirHilbert
// pair, worked out in double precision.
class IirHilbertEnvelopeProcessor
{
public:
    // Designs the pair (see IirHilbert::init) and clears its state. Allocates.
    void init (double sampleRate, double lowerHz, double upperHz, double attenuationDb, int numChannels);

    float processSample (int channel, float input) noexcept
    {
        hilbert.processMagnitudes (channel, &input, 1);
        return input;
    }

    // Replaces each sample of a channel by its envelope.
    void process (int channel, float* samples, size_t numSamples) noexcept
    {
        hilbert.processMagnitudes (channel, samples, numSamples);
    }

    void snapToZero() noexcept;

private:
    IirHilbert hilbert;
};
} // namespace transient_shaper
