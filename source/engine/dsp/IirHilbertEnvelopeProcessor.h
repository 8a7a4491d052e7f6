#pragma once

#include "engine/dsp/IirHilbert.h"

#include <cmath>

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
        double a, b;
        hilbert.processSample (channel, (double)input, a, b);
        return (float)std::sqrt (a * a + b * b);
    }

    void snapToZero() noexcept;

private:
    IirHilbert hilbert;
};
} // namespace transient_shaper
