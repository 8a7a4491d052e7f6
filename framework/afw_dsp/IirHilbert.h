#pragma once

#include "afw_dsp/simd/DoublePair.h"

#include <cstddef>
#include <vector>

namespace transient_shaper
{
// A pair of all-pass chains whose outputs are 90 degrees apart over a band:
// an elliptic half-band all-pass design moved onto the band, each
// second-order coefficient split into two first-order sections.
//
// Both chains run side by side, one in each lane of a pair of doubles (SSE2
// where there is one): the shorter chain is padded with sections that pass
// their input unchanged, so every lane gives the numbers of its chain alone.
class IirHilbert
{
public:
    // The longest chain a design may have: order 2 * maxSectionsPerChain - 1.
    static constexpr int maxSectionsPerChain = 16;

    // Designs both chains for the band lowerHz..upperHz with the given
    // attenuation of the unwanted sideband, and clears the state for the
    // given number of channels. Allocates: call it from prepare.
    void init (double sampleRate, double lowerHz, double upperHz, double attenuationDb, int numChannels);

    // Replaces each sample of a channel by the magnitude of its analytic
    // signal, sqrt (a^2 + b^2) of the two chains' outputs, worked out in double.
    void processMagnitudes (int channel, float* samples, size_t numSamples) noexcept
    {
        processMagnitudesOn<afw::dsp::DoublePair> (channel, samples, numSamples);
    }

    // The same on a given pair type: ScalarDoublePair, or SseDoublePair where there is SSE2.
    template<typename Lanes>
    void processMagnitudesOn (int channel, float* samples, size_t numSamples) noexcept;

    // Flushes state values too small to matter, so silence never turns subnormal.
    void snapToZero() noexcept;

    int getOrder() const noexcept { return order; }
    int getNumSectionsA() const noexcept { return numSectionsA; }
    int getNumSectionsB() const noexcept { return numSectionsB; }

private:
    // Lane 0 is chain A, lane 1 chain B. First-order all-pass per lane:
    // y = b0 x + s, s = b1 x - a1 y, where b1 is 1 in every section but the
    // first (B's first section may have -1).
    struct alignas (16) Pair
    {
        double a, b;
    };

    struct Section
    {
        Pair b0, b1, a1;
    };

    template<int length, typename Lanes>
    static void runMagnitudes (const Section* sections, Pair* state, float* samples, size_t numSamples) noexcept;

    int numChannels = 0;
    int order = 0;
    int numSectionsA = 0, numSectionsB = 0, length = 0;
    Section sections[maxSectionsPerChain];
    std::vector<Pair> states; // channel by channel, one pair per section
};
} // namespace transient_shaper
