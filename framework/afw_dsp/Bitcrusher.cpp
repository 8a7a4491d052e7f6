#include "afw_dsp/Bitcrusher.h"
#include "afw_dsp/simd/DoublePair.h"
#include "afw_dsp/simd/LaneMaths.h"

#include <cmath>

namespace afw::dsp
{
namespace
{
constexpr double mu = 71.37;
// 10^(-100 / 20): the magnitude below which a level counts as the -100 dB floor.
constexpr double floorGain = 1.0e-5;
// The -100 dB floor in octaves of gain: -100 / (20 log10 (2)).
constexpr float floorOctaves = -16.609640474436812f;
constexpr float outputLimit = 1.5f;
// The tables' positions run from 0 to 127 over the input range 0..1.
constexpr double tablePositions = 127.0;

double compressCurve (double x)
{
    return std::log1p (mu * x) / std::log1p (mu);
}

double expandCurve (double y)
{
    return (std::pow (1.0 + mu, y) - 1.0) / mu;
}

// Four lanes' values of a double table at positions from 0 to 127, two lanes in each of low and high, in place. The
// positions are never negative: widened as unsigned, their whole numbers index the table without a sign extension.
template<typename Pair>
void lookUp (const double* table, Pair& low, Pair& high) noexcept
{
    const auto read = [table] (Pair& position)
    {
        int whole[2];
        const auto fraction = position - position.truncated (whole);
        const auto first = Pair::load (table + 2 * (size_t)(unsigned)whole[0]);
        const auto second = Pair::load (table + 2 * (size_t)(unsigned)whole[1]);
        position = Pair::interleaveLow (first, second) + fraction * Pair::interleaveHigh (first, second);
    };
    read (low);
    read (high);
}

// Four lanes' values of a float table at positions from 0 to 127 (a hair above 127 stays on the last point).
template<typename Lanes>
Lanes lookUp (const float* table, Lanes position) noexcept
{
    int whole[4];
    const auto fraction = position - position.truncated (whole);
    const auto first = Lanes::joinLowHalves (Lanes::loadLowHalf (table + 2 * (size_t)(unsigned)whole[0]),
                                             Lanes::loadLowHalf (table + 2 * (size_t)(unsigned)whole[1]));
    const auto second = Lanes::joinLowHalves (Lanes::loadLowHalf (table + 2 * (size_t)(unsigned)whole[2]),
                                              Lanes::loadLowHalf (table + 2 * (size_t)(unsigned)whole[3]));
    return Lanes::evenLanes (first, second) + fraction * Lanes::oddLanes (first, second);
}
} // namespace

Bitcrusher::Bitcrusher()
    : compressTable (makeTable<double> (compressCurve))
    , expandTable (makeTable<float> (expandCurve))
{
    updateLevelCoefficient();
}

void Bitcrusher::prepare (double newSampleRate)
{
    levelStates.fill (0.0f);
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
    levelWeight = (float)levelCoefficient;
    // Powers too small to matter are left at zero rather than subnormal.
    auto power = 1.0;
    for (auto& p : decayPowers)
    {
        power *= 1.0 - levelCoefficient;
        p = power < 1.0e-30 ? 0.0f : (float)power;
    }
}

template<typename Value>
Bitcrusher::Table<Value> Bitcrusher::makeTable (double (*curve) (double))
{
    Table<Value> table{};
    for (size_t i = 0; i < 128; ++i)
        table[2 * i] = (Value)curve ((double)i / tablePositions);
    // Past the last point the curve stays level.
    for (size_t i = 0; i < 127; ++i)
        table[2 * i + 1] = (Value)(curve ((double)(i + 1) / tablePositions) - curve ((double)i / tablePositions));
    return table;
}

void Bitcrusher::process (float* left, float* right, int numSamples, float gain) noexcept
{
    processOn<FloatPair, DoublePair> (left, right, numSamples, gain);
}

template<typename Lanes, typename Pair>
void Bitcrusher::processOn (float* left, float* right, int numSamples, float gain) noexcept
{
    // A stereo block's whole vectors of four are crushed in place in one pass; the rest goes through the chunk's
    // padded copy.
    auto start = right != nullptr ? numSamples - numSamples % 4 : 0;
    if (start > 0)
        processChunk<Lanes, Pair> (left, right, start, gain);
    for (; start < numSamples; start += chunkSize)
        processChunk<Lanes, Pair> (left + start, right != nullptr ? right + start : nullptr,
                                   juce::jmin (chunkSize, numSamples - start), gain);
}

// The quantiser runs in double, so that its steps are exactly where the tables put them. The level smoothing runs in
// octaves of gain. Everything goes four samples of a channel at a time, on the float lanes (the quantiser on two double
// pairs), and the smoothing's recursion too: four steps of s = a s' + (1 - a) v at once by a prefix sum.
template<typename Lanes, typename Pair>
void Bitcrusher::processChunk (float* left, float* right, int numSamples, float gain) noexcept
{
    // Whole vectors of four, in place where the chunk is made of them. Otherwise through a copy whose lanes past the
    // chunk's end hold silence and are not written back; a missing right channel is crushed as silence and dropped.
    alignas (16) float padded[2][chunkSize];
    float* input[] = { left, right };
    const auto inPlace = right != nullptr && numSamples % 4 == 0;
    if (!inPlace)
    {
        std::fill (padded[0], padded[0] + 2 * chunkSize, 0.0f);
        std::copy (left, left + numSamples, padded[0]);
        if (right != nullptr)
            std::copy (right, right + numSamples, padded[1]);
        input[0] = padded[0];
        input[1] = padded[1];
    }

    // q = floor (h c) / (steps / 2) with h = steps / 2, one less for negative samples (the negative side has one
    // level fewer): as steps > 0 and c <= 1, a negative h c lies above -1 and truncates to 0, which is the floor
    // wanted there; else truncation is the floor. Both lookups stay inside the tables: |a| is limited to 1 and q <= 1.
    const auto half = steps * 0.5;

    const auto halves = Pair (half), ones = Pair (1.0);
    const auto positions = Pair (tablePositions);
    const auto stepPositions = Lanes ((float)(tablePositions / half)), floors = Lanes ((float)floorGain);
    const auto weight = Lanes (levelWeight), decay = Lanes (decayPowers[0]), decay2 = Lanes (decayPowers[1]),
               powers = Lanes::load (decayPowers.data());
    const auto limit = Lanes (outputLimit), minusLimit = Lanes (-outputLimit);
    const auto floor = Lanes (floorOctaves), makeUp = Lanes (gain), minusOnes = Lanes (-1.0f);

    // Channel by channel, so that the smoothed level stays in a register.
    for (size_t k = 0; k < 2; ++k)
    {
        // The channel's smoothed level, in all four lanes, and the levels of the last four samples.
        auto state = Lanes (levelStates[k]), lastLevels = state;

        for (int i = 0; i < numSamples; i += 4)
        {
            // A non-finite sample counts as silence.
            const auto x = finiteOrZero (Lanes::load (input[k] + i));
            const auto magnitude = abs (x);

            auto lowLanes = positions * min (toDoublePair (magnitude), ones);
            auto highLanes = positions * min (toDoublePair (magnitude.highHalf()), ones);
            lookUp (compressTable.data(), lowLanes, highLanes);

            // The quantised step floor (h c). The one less of negative samples is chosen on the float lanes, whose
            // signs are those of the samples in double, and widened exactly.
            const auto lessOne = select (x < Lanes (0.0f), minusOnes, Lanes (0.0f));
            const auto lowSteps = (halves + toDoublePair (lessOne)) * lowLanes;
            const auto highSteps = (halves + toDoublePair (lessOne.highHalf())) * highLanes;
            const auto levels = truncatedToFloatLanes (lowSteps, highSteps);
            const auto o = lookUp (expandTable.data(), stepPositions * levels);

            // The level ratio |o| / |v| of the crushed to the input sample, each held at the floor, in octaves.
            const auto v = log2 (laneMax (o, floors) / laneMax (magnitude, floors));

            // s_i = a s_(i-1) + w v_i for the four samples: the prefix sum of the weighted levels, then the state.
            auto s = weight * v;
            s = s + decay * s.template shiftedUp<1>();
            s = s + decay2 * s.template shiftedUp<2>();
            s = s + powers * state;
            state = s.template broadcast<3>();
            lastLevels = s;

            // Result = input x 2^state limited to the output range, 0 at or below the floor, then the make-up gain.
            const auto result = laneMin (laneMax (x * exp2 (laneMax (s, floor)), minusLimit), limit);
            select (s > floor, result * makeUp, Lanes (0.0f)).store (input[k] + i);
        }

        // The state after the chunk's last sample, not after its padding.
        float lanes[4];
        lastLevels.store (lanes);
        levelStates[k] = lanes[(numSamples - 1) & 3];
    }

    if (!inPlace)
    {
        std::copy (padded[0], padded[0] + numSamples, left);
        if (right != nullptr)
            std::copy (padded[1], padded[1] + numSamples, right);
    }
}

template void Bitcrusher::processOn<ScalarFloatPair, ScalarDoublePair> (float*, float*, int, float) noexcept;
#if JUCE_USE_SSE_INTRINSICS
template void Bitcrusher::processOn<SseFloatPair, SseDoublePair> (float*, float*, int, float) noexcept;
#endif
} // namespace afw::dsp
