#include "afw_dsp/IirHilbert.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
    const auto num = 2.0 * std::pow (q, 0.25) *
                     (std::sin (c) - std::pow (q, 2) * std::sin (3 * c) + std::pow (q, 6) * std::sin (5 * c) -
                      std::pow (q, 12) * std::sin (7 * c) + std::pow (q, 20) * std::sin (9 * c) -
                      std::pow (q, 30) * std::sin (11 * c) + std::pow (q, 42) * std::sin (13 * c));
    const auto den = 1.0 - 2.0 * q * std::cos (2 * c) + 2.0 * std::pow (q, 4) * std::cos (4 * c) -
                     2.0 * std::pow (q, 9) * std::cos (6 * c) + 2.0 * std::pow (q, 16) * std::cos (8 * c) -
                     2.0 * std::pow (q, 25) * std::cos (10 * c) + 2.0 * std::pow (q, 36) * std::cos (12 * c);
    const auto w = (num / den) * (num / den);
    const auto x = 2.0 * std::sqrt ((1.0 - w / k) * (1.0 - k * w)) / (1.0 + w);
    return std::sqrt ((2.0 - x) / (2.0 + x));
}
} // namespace

void IirHilbert::init (double sampleRate, double lowerHz, double upperHz, double attenuationDb, int channels)
{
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
    // A design sharper than the chains can hold is cut down to the longest they hold.
    order = std::min (n % 2 == 0 ? n + 1 : n, 2 * maxSectionsPerChain - 1);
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
    const auto beta = (centre - 1.0) / (centre + 1.0);
    const auto gainFor = [beta] (double c) { return (beta + c) / (c * beta + 1.0); };

    // Sections past a chain's end pass their input unchanged: y = x + s, s = x - y keeps s at 0 and y at x.
    const Pair one{ 1.0, 1.0 }, zero{ 0.0, 0.0 };
    for (auto& section : sections)
        section = { one, one, one };

    numSectionsA = (int)a.size();
    numSectionsB = (int)b.size();
    length = std::max (numSectionsA, numSectionsB);

    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto g = gainFor (a[i]);
        sections[i].b0.a = g;
        sections[i].b1.a = 1.0;
        sections[i].a1.a = g;
    }

    for (size_t i = 0; i < b.size(); ++i)
    {
        const auto g = gainFor (b[i]);
        sections[i].b0.b = g;
        sections[i].b1.b = 1.0;
        sections[i].a1.b = g;
    }

    if (numCoefficients % 2 == 1)
    {
        sections[0].b0.b = -sections[0].b0.b;
        sections[0].b1.b = -1.0;
    }

    numChannels = std::max (channels, 0);
    states.assign ((size_t)(maxSectionsPerChain * numChannels), zero);
}

template<int numSections, typename Lanes>
void IirHilbert::runMagnitudes (const Section* chain, Pair* state, float* samples, size_t numSamples) noexcept
{
    Lanes s[(size_t)numSections];
    for (int k = 0; k < numSections; ++k)
        s[k] = Lanes::load (&state[k].a);

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = Lanes ((double)samples[i]);
        for (int k = 0; k < numSections; ++k)
        {
            const auto y = Lanes::loadAligned (&chain[k].b0.a) * x + s[k];
            // b1 is 1 past the first section, and 1 * x is x.
            const auto b1x = k == 0 ? Lanes::loadAligned (&chain[k].b1.a) * x : x;
            s[k] = b1x - Lanes::loadAligned (&chain[k].a1.a) * y;
            x = y;
        }
        // a^2 + b^2 in both lanes (the sum is the same either way round), for the lanes' square root.
        const auto squares = x * x;
        samples[i] = (float)sqrt (squares + squares.swapped()).left();
    }

    for (int k = 0; k < numSections; ++k)
        s[k].store (&state[k].a);
}

template<typename Lanes>
void IirHilbert::processMagnitudesOn (int channel, float* samples, size_t numSamples) noexcept
{
    if (channel < 0 || channel >= numChannels || length == 0)
        return;

    // One loop per chain length, so that every section's state stays in a register.
    using Run = void (*) (const Section*, Pair*, float*, size_t) noexcept;
    static constexpr Run kernels[] = {
        &runMagnitudes<1, Lanes>,  &runMagnitudes<2, Lanes>,  &runMagnitudes<3, Lanes>,  &runMagnitudes<4, Lanes>,
        &runMagnitudes<5, Lanes>,  &runMagnitudes<6, Lanes>,  &runMagnitudes<7, Lanes>,  &runMagnitudes<8, Lanes>,
        &runMagnitudes<9, Lanes>,  &runMagnitudes<10, Lanes>, &runMagnitudes<11, Lanes>, &runMagnitudes<12, Lanes>,
        &runMagnitudes<13, Lanes>, &runMagnitudes<14, Lanes>, &runMagnitudes<15, Lanes>, &runMagnitudes<16, Lanes>,
    };
    static_assert (std::size (kernels) == maxSectionsPerChain);

    kernels[length - 1](sections, states.data() + (size_t)(channel * maxSectionsPerChain), samples, numSamples);
}

template void IirHilbert::processMagnitudesOn<afw::dsp::ScalarDoublePair> (int, float*, size_t) noexcept;
#if JUCE_USE_SSE_INTRINSICS
template void IirHilbert::processMagnitudesOn<afw::dsp::SseDoublePair> (int, float*, size_t) noexcept;
#endif

void IirHilbert::snapToZero() noexcept
{
    // Sections past the longer chain's end keep their state at 0.
    for (int channel = 0; channel < numChannels; ++channel)
        for (auto k = 0; k < length; ++k)
        {
            auto& s = states[(size_t)(channel * maxSectionsPerChain + k)];
            for (auto* value : { &s.a, &s.b })
                if (std::abs (*value) < 1.0e-20)
                    *value = 0.0;
        }
}
} // namespace transient_shaper
