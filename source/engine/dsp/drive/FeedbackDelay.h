#pragma once

#include "afw_dsp/simd/DoublePair.h"

#include <cstddef>
#include <vector>

using afw::dsp::DoublePair;

// The drive's feedback delay for a stereo pair: a ring of both channels' samples side by side, read with linear
// interpolation at a fractional length that may change every sample.
class FeedbackDelay
{
public:
    // Never while a block is processed: clears the ring.
    void prepare (int maximumDelaySamples);

    // The pair pushed delaySamples ago (1 to the prepared maximum): x[n - d], with x[n] the pair pushed after this
    // pop, interpolated between its whole neighbours. Each pop is followed by one push.
    DoublePair pop (double delaySamples) const noexcept
    {
        // Through int, which gives the same whole number for these lengths without the range checks of a
        // conversion between double and size_t.
        const auto wholeInt = (int)delaySamples;
        const auto whole = (size_t)wholeInt;
        const auto fraction = delaySamples - (double)wholeInt;
        const auto newer = DoublePair::load (&ring[2 * ((writeIndex - whole) & mask)]);
        const auto older = DoublePair::load (&ring[2 * ((writeIndex - whole - 1) & mask)]);
        return newer + DoublePair (fraction) * (older - newer);
    }

    void push (DoublePair x) noexcept
    {
        x.store (&ring[2 * writeIndex]);
        writeIndex = (writeIndex + 1) & mask;
    }

private:
    std::vector<double> ring;
    size_t mask = 0, writeIndex = 0;
};
