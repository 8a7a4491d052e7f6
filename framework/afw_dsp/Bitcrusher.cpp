#include "afw_dsp/Bitcrusher.h"
#include "afw_dsp/simd/SseMaths.h"

#include <cmath>

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>
#endif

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

#if JUCE_USE_SSE_INTRINSICS
// log2 of four positive normal floats, within 1e-7 of the exact value (plus rounding): x = 2^e m with m between
// sqrt (1/2) and sqrt (2), and log2 m = 2 / ln 2 atanh z with z = (m - 1) / (m + 1), |z| < 0.172, by four terms of
// its series (the first one left out is below 5e-8).
__m128 log2Of (__m128 x) noexcept
{
    const auto bits = _mm_castps_si128 (x);
    // 0x3f3504f3 is sqrt (1/2): mantissas below it borrow an octave.
    const auto e = _mm_srai_epi32 (_mm_sub_epi32 (bits, _mm_set1_epi32 (0x3f3504f3)), 23);
    const auto m = _mm_castsi128_ps (_mm_sub_epi32 (bits, _mm_slli_epi32 (e, 23)));
    const auto one = _mm_set1_ps (1.0f);
    const auto z = _mm_div_ps (_mm_sub_ps (m, one), _mm_add_ps (m, one));
    const auto w = _mm_mul_ps (z, z);

    constexpr auto c1 = 2.8853900817779268; // 2 / ln 2
    auto p = _mm_set1_ps ((float)(c1 / 7.0));
    p = _mm_add_ps (_mm_mul_ps (p, w), _mm_set1_ps ((float)(c1 / 5.0)));
    p = _mm_add_ps (_mm_mul_ps (p, w), _mm_set1_ps ((float)(c1 / 3.0)));
    p = _mm_add_ps (_mm_mul_ps (p, w), _mm_set1_ps ((float)c1));
    return _mm_add_ps (_mm_cvtepi32_ps (e), _mm_mul_ps (p, z));
}

// Four lanes' table values at positions from 0 to 127, two lanes in each of low and high, in place.
inline void lookUp (const double* table, __m128d& low, __m128d& high) noexcept
{
    const auto lowWhole = _mm_cvttpd_epi32 (low), highWhole = _mm_cvttpd_epi32 (high);
    // Byte offsets of the points: 16 bytes to each.
    const auto offsets = _mm_slli_epi32 (_mm_unpacklo_epi64 (lowWhole, highWhole), 4);
    const auto* bytes = reinterpret_cast<const char*> (table);
    const auto point = [&] (int lane)
    {
        const auto offset = _mm_cvtsi128_si32 (lane == 0 ? offsets : _mm_shuffle_epi32 (offsets, lane * 0x55));
        return _mm_load_pd (reinterpret_cast<const double*> (bytes + offset));
    };
    const auto p0 = point (0), p1 = point (1), p2 = point (2), p3 = point (3);
    low = _mm_add_pd (_mm_unpacklo_pd (p0, p1),
                      _mm_mul_pd (_mm_sub_pd (low, _mm_cvtepi32_pd (lowWhole)), _mm_unpackhi_pd (p0, p1)));
    high = _mm_add_pd (_mm_unpacklo_pd (p2, p3),
                       _mm_mul_pd (_mm_sub_pd (high, _mm_cvtepi32_pd (highWhole)), _mm_unpackhi_pd (p2, p3)));
}
// Four lanes' values of a float table at positions from 0 to 127 (a hair above 127 stays on the last point).
inline __m128 lookUp (const float* table, __m128 position) noexcept
{
    const auto whole = _mm_cvttps_epi32 (position);
    // Byte offsets of the points: 8 bytes to each.
    const auto offsets = _mm_slli_epi32 (whole, 3);
    const auto* bytes = reinterpret_cast<const char*> (table);
    const auto point = [&] (int lane)
    {
        const auto offset = _mm_cvtsi128_si32 (lane == 0 ? offsets : _mm_shuffle_epi32 (offsets, lane * 0x55));
        return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (bytes + offset)));
    };
    const auto first = _mm_unpacklo_ps (point (0), point (1)), second = _mm_unpacklo_ps (point (2), point (3));
    const auto fraction = _mm_sub_ps (position, _mm_cvtepi32_ps (whole));
    return _mm_add_ps (_mm_movelh_ps (first, second), _mm_mul_ps (fraction, _mm_movehl_ps (second, first)));
}
#else
template<typename Value>
Value lookUp (const Value* table, Value position) noexcept
{
    const auto whole = (int)position;
    return table[2 * whole] + (position - (Value)whole) * table[2 * whole + 1];
}
#endif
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
    for (int start = 0; start < numSamples; start += chunkSize)
        processChunk (left + start, right != nullptr ? right + start : nullptr,
                      juce::jmin (chunkSize, numSamples - start), gain);
}

// The quantiser runs in double, so that its steps are exactly where the tables put them. The level smoothing runs in
// octaves of gain. Where SSE is at hand, everything goes four samples of each channel at a time, the two channels
// side by side, and the smoothing's recursion too: four steps of s = a s' + (1 - a) v at once by a prefix sum.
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

#if JUCE_USE_SSE_INTRINSICS
    const auto zero = _mm_setzero_ps();
    const auto halves = _mm_set1_pd (half), minusOnes = _mm_set1_pd (-1.0);
    const auto ones = _mm_set1_pd (1.0), positions = _mm_set1_pd (tablePositions);
    const auto stepPositions = _mm_set1_ps ((float)(tablePositions / half));
    const auto floors = _mm_set1_ps ((float)floorGain), signBits = _mm_set1_ps (-0.0f);
    const auto weight = _mm_set1_ps (levelWeight), decay = _mm_set1_ps (decayPowers[0]),
               decay2 = _mm_set1_ps (decayPowers[1]), powers = _mm_load_ps (decayPowers.data());
    const auto limit = _mm_set1_ps (outputLimit), minusLimit = _mm_set1_ps (-outputLimit);
    const auto floor = _mm_set1_ps (floorOctaves), makeUp = _mm_set1_ps (gain);

    // The quantised step k = floor (h c) of two samples.
    const auto stepOf = [&] (__m128d a, __m128d c)
    {
        const auto h = _mm_add_pd (halves, _mm_and_pd (_mm_cmplt_pd (a, _mm_setzero_pd()), minusOnes));
        return _mm_cvttpd_epi32 (_mm_mul_pd (h, c));
    };

    // Each channel's smoothed level, in all four lanes.
    __m128 states[] = { _mm_set1_ps (levelStates[0]), _mm_set1_ps (levelStates[1]) };
    __m128 lastLevels[] = { states[0], states[1] };

    for (int i = 0; i < numSamples; i += 4)
        for (size_t k = 0; k < 2; ++k)
        {
            auto x = _mm_loadu_ps (input[k] + i);
            // A non-finite sample counts as silence: x - x is 0 only for finite x.
            x = _mm_and_ps (x, _mm_cmpeq_ps (_mm_sub_ps (x, x), zero));
            const auto low = _mm_cvtps_pd (x), high = _mm_cvtps_pd (_mm_movehl_ps (x, x));
            const auto magnitude = _mm_andnot_ps (signBits, x);

            auto lowLanes = _mm_mul_pd (positions, _mm_min_pd (_mm_cvtps_pd (magnitude), ones));
            auto highLanes =
                _mm_mul_pd (positions, _mm_min_pd (_mm_cvtps_pd (_mm_movehl_ps (magnitude, magnitude)), ones));
            lookUp (compressTable.data(), lowLanes, highLanes);
            const auto levels = _mm_unpacklo_epi64 (stepOf (low, lowLanes), stepOf (high, highLanes));
            const auto o = lookUp (expandTable.data(), _mm_mul_ps (stepPositions, _mm_cvtepi32_ps (levels)));

            // The level ratio |o| / |v| of the crushed to the input sample, each held at the floor, in octaves.
            const auto v = log2Of (_mm_div_ps (_mm_max_ps (o, floors), _mm_max_ps (magnitude, floors)));

            // s_i = a s_(i-1) + w v_i for the four samples: the prefix sum of the weighted levels, then the state.
            auto s = _mm_mul_ps (weight, v);
            s = _mm_add_ps (s, _mm_mul_ps (decay, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (s), 4))));
            s = _mm_add_ps (s, _mm_mul_ps (decay2, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (s), 8))));
            s = _mm_add_ps (s, _mm_mul_ps (powers, states[k]));
            states[k] = _mm_shuffle_ps (s, s, _MM_SHUFFLE (3, 3, 3, 3));
            lastLevels[k] = s;

            // Result = input x 2^state limited to the output range, 0 at or below the floor, then the make-up gain.
            const auto result =
                _mm_min_ps (_mm_max_ps (_mm_mul_ps (x, sse::exp2 (_mm_max_ps (s, floor))), minusLimit), limit);
            _mm_storeu_ps (input[k] + i, _mm_and_ps (_mm_cmpgt_ps (s, floor), _mm_mul_ps (result, makeUp)));
        }

    // The states after the chunk's last sample, not after its padding.
    for (size_t k = 0; k < 2; ++k)
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, lastLevels[k]);
        levelStates[k] = lanes[(numSamples - 1) & 3];
    }
#else
    for (size_t k = 0; k < 2; ++k)
    {
        auto state = levelStates[k];
        for (int i = 0; i < numSamples; ++i)
        {
            auto& x = input[k][i];
            if (!std::isfinite (x))
                x = 0.0f;

            const auto a = (double)x;
            const auto c = lookUp (compressTable.data(), tablePositions * juce::jmin (std::abs (a), 1.0));
            const auto h = a < 0.0 ? half - 1.0 : half;
            const auto o = lookUp (expandTable.data(), (float)(tablePositions / half) * (float)(int)(h * c));
            const auto v = std::log2 (juce::jmax (o, (float)floorGain) / juce::jmax (std::abs (x), (float)floorGain));
            state = decayPowers[0] * state + levelWeight * v;
            x = state <= floorOctaves ? 0.0f : juce::jlimit (-outputLimit, outputLimit, x * std::exp2 (state)) * gain;
        }
        levelStates[k] = state;
    }
#endif

    if (!inPlace)
    {
        std::copy (padded[0], padded[0] + numSamples, left);
        if (right != nullptr)
            std::copy (padded[1], padded[1] + numSamples, right);
    }
}
} // namespace afw::dsp
