#pragma once

#include <vector>

namespace transient_shaper
{
// A pair of all-pass chains whose outputs are 90 degrees apart over a band:
// an elliptic half-band all-pass design moved onto the band, each
// second-order coefficient split into two first-order sections.
class IirHilbert
{
public:
    // Designs both chains for the band lowerHz..upperHz with the given
    // attenuation of the unwanted sideband, and clears the state for the
    // given number of channels. Allocates: call it from prepare.
    void init (double sampleRate, double lowerHz, double upperHz, double attenuationDb, int numChannels);

    // One sample of a channel through both chains.
    void processSample (int channel, double input, double& outputA, double& outputB) noexcept;

    // Flushes state values too small to matter, so silence never turns subnormal.
    void snapToZero() noexcept;

    int getOrder() const noexcept { return order; }
    int getNumSectionsA() const noexcept { return (int)chainA.size(); }
    int getNumSectionsB() const noexcept { return (int)chainB.size(); }

private:
    // First-order all-pass: y = b0 x + s, s = b1 x - a1 y.
    struct Section
    {
        double b0, b1, a1;
    };

    static double runChain (const std::vector<Section>& chain, std::vector<double>& state, int numChannels, int channel,
                            double x) noexcept;

    int numChannels = 0;
    int order = 0;
    std::vector<Section> chainA, chainB;
    std::vector<double> stateA, stateB; // section by section, one value per channel
};
} // namespace transient_shaper
