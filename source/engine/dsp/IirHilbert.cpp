/*
 * Designs and runs two parallel all-pass chains whose outputs sit a quarter turn apart over a
 * chosen band. init derives order and coefficients, warps them onto the band and sizes the state;
 * processSample then feeds the same input to both chains through runChain. Call init first, and
 * again when the rate or channel count changes, as both are baked into the coefficients and state
 * layout.
 */
#include "engine/dsp/IirHilbert.h"

#include <algorithm>
#include <cmath>

namespace transient_shaper
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Coefficient j of the half-band prototype of order n with nome q and
// transition parameter k.
double prototypeCoefficient (int j, int n, double q, double k)
{
    const auto c = j * pi / n;
    // Powers of q shrink so fast that later terms barely count: at q = 0.0047, q squared is
    // already about 0.00002.
    const auto num = 2.0 * std::pow (q, 0.25) *
                     (std::sin (c) - std::pow (q, 2) * std::sin (3 * c) + std::pow (q, 6) * std::sin (5 * c) -
                      std::pow (q, 12) * std::sin (7 * c) + std::pow (q, 20) * std::sin (9 * c) -
                      std::pow (q, 30) * std::sin (11 * c) + std::pow (q, 42) * std::sin (13 * c));
    const auto den = 1.0 - 2.0 * q * std::cos (2 * c) + 2.0 * std::pow (q, 4) * std::cos (4 * c) -
                     2.0 * std::pow (q, 9) * std::cos (6 * c) + 2.0 * std::pow (q, 16) * std::cos (8 * c) -
                     2.0 * std::pow (q, 25) * std::cos (10 * c) + 2.0 * std::pow (q, 36) * std::cos (12 * c);
    const auto w = (num / den) * (num / den);
    const auto x = 2.0 * std::sqrt ((1.0 - w / k) * (1.0 - k * w)) / (1.0 + w);
    // Returns a square root because sections with c and -c multiply into a single second-order one
    // in c squared.
    return std::sqrt ((2.0 - x) / (2.0 + x));
}
} // namespace

void IirHilbert::init (double sampleRate, double lowerHz, double upperHz, double attenuationDb, int channels)
{
    // Expects 0 < lowerHz < upperHz < sampleRate / 2, which keeps both tangents positive and the
    // roots below real.
    const auto t1 = std::tan (pi * lowerHz / sampleRate);
    const auto t2 = std::tan (pi * upperHz / sampleRate);
    const auto theta1 = std::atan (std::sqrt (t1 / t2)) - pi / 4;
    const auto theta2 = std::atan (std::sqrt (t2 / t1)) + pi / 4;
    const auto k = std::tan (theta1) / std::tan (theta2);
    const auto epsilon = std::pow (10.0, -attenuationDb / 20.0);

    const auto kPrime = std::pow (1.0 - k * k, 0.25);
    const auto l = (1.0 - kPrime) / (2.0 * (1.0 + kPrime));
    const auto q = l + 2 * std::pow (l, 5) + 15 * std::pow (l, 9) + 150 * std::pow (l, 13);

    const auto n =
        (int)std::ceil (-2.0 * std::log (16.0 * (1.0 - epsilon * epsilon) / (epsilon * epsilon)) / std::log (q));
    // The order is kept odd. For 20 to 200 Hz at 48 kHz and 100 dB, n is 10 and becomes 11: five
    // coefficients, so six sections in chain A and five in B.
    order = n % 2 == 0 ? n + 1 : n;
    const auto numCoefficients = order < 3 ? 0 : std::max ((order - 1) / 2, 1);

    // Chain A takes the odd coefficients, chain B a one-sample delay and the
    // even ones; each coefficient as a pair of first-order sections of opposite sign.
    std::vector<double> a, b{ 0.0 };
    for (int j = 1; j <= numCoefficients; ++j)
    {
        const auto coefficient = prototypeCoefficient (j, order, q, k);
        auto& chain = j % 2 == 1 ? a : b;
        chain.push_back (coefficient);
        chain.push_back (-coefficient);
    }

    // Moves the half-band design onto the band.
    const auto centre = std::sqrt (t1 * t2);
    // A band centred on a quarter of the sample rate gives beta = 0 and leaves the coefficients
    // unchanged; lower bands push beta towards -1.
    const auto beta = (centre - 1.0) / (centre + 1.0);
    const auto toSections = [beta] (const std::vector<double>& coefficients)
    {
        std::vector<Section> sections;
        for (auto c : coefficients)
        {
            const auto g = (beta + c) / (c * beta + 1.0);
            sections.push_back ({ g, 1.0, g });
        }
        return sections;
    };
    chainA = toSections (a);
    chainB = toSections (b);

    if (numCoefficients % 2 == 1)
    {
        // Negating b0 and b1 but not a1 inverts output B while its pole and magnitude stay put.
        chainB.front().b0 = -chainB.front().b0;
        chainB.front().b1 = -1.0;
    }

    numChannels = std::max (channels, 0);
    stateA.assign (chainA.size() * (size_t)numChannels, 0.0);
    stateB.assign (chainB.size() * (size_t)numChannels, 0.0);
}

double IirHilbert::runChain (const std::vector<Section>& chain, std::vector<double>& state, int channels, int channel,
                             double x) noexcept
{
    // State is laid out section by section, so a channel starts at its own index and strides by
    // the channel count.
    auto* s = state.data() + channel;
    for (const auto& section : chain)
    {
        const auto y = section.b0 * x + *s;
        *s = section.b1 * x - section.a1 * y;
        x = y;
        s += channels;
    }
    return x;
}

void IirHilbert::processSample (int channel, double input, double& outputA, double& outputB) noexcept
{
    outputA = runChain (chainA, stateA, numChannels, channel, input);
    outputB = runChain (chainB, stateB, numChannels, channel, input);
}

void IirHilbert::snapToZero() noexcept
{
    for (auto* state : { &stateA, &stateB })
        for (auto& s : *state)
            if (std::abs (s) < 1.0e-20)
                s = 0.0;
}
} // namespace transient_shaper
