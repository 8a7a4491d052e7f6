#include "afw_dsp/Bitcrusher.h"

#include <cmath>

namespace afw::dsp
{
namespace
{
constexpr double mu = 71.37;
constexpr double floorDb = -100.0;
// 10^(-100 / 20): the magnitude below which a level counts as the -100 dB floor.
constexpr double floorGain = 1.0e-5;
// 20 log10 (2): dB per doubling of the gain.
constexpr double dbPerOctave = 6.0205999132796239;

// The level logarithms and their inverse in single precision: the output is a float sample, and the double
// versions cost three times as much.
double decibelsOf (double gain) noexcept
{
    return dbPerOctave * (double)std::log2 ((float)gain);
}

double gainOf (double decibels) noexcept
{
    return (double)std::exp2 ((float)(decibels / dbPerOctave));
}
} // namespace

Bitcrusher::Bitcrusher()
    : compressTable ([] (double x) { return std::log1p (mu * x) / std::log1p (mu); }, 0.0, 1.0, 128)
    , expandTable ([] (double y) { return (std::pow (1.0 + mu, y) - 1.0) / mu; }, 0.0, 1.0, 128)
{
    updateLevelCoefficient();
}

void Bitcrusher::prepare (double newSampleRate)
{
    levelStates.fill (0.0);
    sampleRate = newSampleRate;
    updateLevelCoefficient();
}

void Bitcrusher::setDepth (double p)
{
    timeScale = static_cast<double> (0.01f);
    const auto newLevelTime = timeFactor * 0.5 * timeScale;

    if (newLevelTime != levelTimeMs)
    {
        levelTimeMs = newLevelTime;
        updateLevelCoefficient();
    }

    steps = std::exp2 (maximumBits - 11.0 * (0.833 * p + 0.1));
}

void Bitcrusher::updateLevelCoefficient() noexcept
{
    levelCoefficient = levelTimeMs < 0.001 ? 1.0 : 1.0 - std::exp (logConstant / (sampleRate * levelTimeMs * 0.001));
}

double Bitcrusher::quantise (double a) const noexcept
{
    const auto c = compressTable.processSample (juce::jmin (std::abs (a), 1.0));
    const auto half = steps * 0.5;
    // The negative side has one level fewer than the positive side.
    const auto h = a < 0.0 ? half - 1.0 : half;
    const auto q = h < 1.0 ? 0.0 : std::floor (h * c) / half;
    return expandTable.processSample (q);
}

double Bitcrusher::processChannel (double a, int channel) noexcept
{
    if (!std::isfinite (a))
        a = 0.0;

    const auto o = quantise (a);
    const auto v = std::abs (a);

    // 20 log10 |o| - 20 log10 |v|, each held at the -100 dB floor; one logarithm in the
    // common case where both are above it.
    double difference;
    if (o >= floorGain && v >= floorGain)
        difference = decibelsOf (o / v);
    else
        difference = (o >= floorGain ? decibelsOf (o) : floorDb) - (v >= floorGain ? decibelsOf (v) : floorDb);

    auto& state = levelStates[static_cast<size_t> (channel & 1)];
    state += (difference - state) * levelCoefficient;

    if (state <= floorDb)
        return 0.0;

    return juce::jlimit (-1.5, 1.5, a * gainOf (state));
}
} // namespace afw::dsp
