#include "afw_dsp/Bitcrusher.h"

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

// 2^s for four floats between -126 and 127, within 2e-8 relative (plus rounding): 2^n, n the nearest whole number,
// times 2^f, |f| <= 1/2, by its Taylor series to the seventh power. Under another rounding mode |f| stays below 1
// and the error below 2e-6.
__m128 exp2Of (__m128 s) noexcept
{
    const auto n = _mm_cvtps_epi32 (s);
    const auto f = _mm_sub_ps (s, _mm_cvtepi32_ps (n));

    // ln (2)^k / k!
    constexpr float terms[] = { 0.69314718055994531f,   0.24022650695910071f,   0.055504108664821580f,
                                0.0096181291076284772f, 0.0013333558146428443f, 0.00015403530393381609f,
                                1.5252733804059840e-5f };
    auto p = _mm_set1_ps (terms[6]);
    for (int k = 5; k >= 0; --k)
        p = _mm_add_ps (_mm_mul_ps (p, f), _mm_set1_ps (terms[k]));
    p = _mm_add_ps (_mm_mul_ps (p, f), _mm_set1_ps (1.0f));

    const auto scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (127)), 23));
    return _mm_mul_ps (p, scale);
}
#endif
} // namespace

Bitcrusher::Bitcrusher()
    : compressTable ([] (double x) { return std::log1p (mu * x) / std::log1p (mu); }, 0.0, 1.0, 128)
    , expandTable ([] (double y) { return (std::pow (1.0 + mu, y) - 1.0) / mu; }, 0.0, 1.0, 128)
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
}

double Bitcrusher::quantise (double a) const noexcept
{
    // Both lookups stay inside the tables: |a| is limited to 1 and q = floor (h c) / (steps / 2) <= 1.
    const auto c = compressTable.processSampleUnchecked (juce::jmin (std::abs (a), 1.0));
    const auto half = steps * 0.5;
    // The negative side has one level fewer than the positive side. Below one level (h < 1) everything quantises
    // to 0, which floor (max (h, 0) c) gives as well since c <= 1; as h c >= 0, truncation is the floor.
    const auto h = juce::jmax (a < 0.0 ? half - 1.0 : half, 0.0);
    const auto q = (double)(int)(h * c) / half;
    return expandTable.processSampleUnchecked (q);
}

void Bitcrusher::process (float* samples, int numSamples, int channel, float gain) noexcept
{
    auto& state = levelStates[(size_t)(channel & 1)];
    for (int start = 0; start < numSamples; start += chunkSize)
        processChunk (samples + start, juce::jmin (chunkSize, numSamples - start), state, gain);
}

// The quantiser runs in double, sample by sample, so that its steps are exactly those of the tables. The level
// smoothing runs in octaves of gain: the logarithms and their inverse are taken four samples at a time, and only
// the one-pole recursion between them goes sample by sample.
void Bitcrusher::processChunk (float* samples, int numSamples, float& state, float gain) const noexcept
{
    alignas (16) float input[chunkSize];
    // The level ratio |o| / |v| of the crushed to the input sample, each held at the floor; then its logarithm,
    // then the smoothed logarithm.
    alignas (16) float level[chunkSize];
    // Whole vectors of four: the lanes past the chunk's end stay harmless.
    const auto padded = (numSamples + 3) & ~3;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto a = std::isfinite (samples[i]) ? (double)samples[i] : 0.0;
        input[i] = (float)a;
        level[i] = (float)(juce::jmax (quantise (a), floorGain) / juce::jmax (std::abs (a), floorGain));
    }
    for (int i = numSamples; i < padded; ++i)
    {
        input[i] = 0.0f;
        level[i] = 1.0f;
    }

#if JUCE_USE_SSE_INTRINSICS
    for (int i = 0; i < padded; i += 4)
        _mm_store_ps (level + i, log2Of (_mm_load_ps (level + i)));
#else
    for (int i = 0; i < numSamples; ++i)
        level[i] = std::log2 (level[i]);
#endif

    const auto coefficient = (float)levelCoefficient;
    for (int i = 0; i < numSamples; ++i)
    {
        state += (level[i] - state) * coefficient;
        level[i] = state;
    }

    // Result = input x 2^state limited to the output range, 0 at or below the floor, then the make-up gain.
#if JUCE_USE_SSE_INTRINSICS
    const auto limit = _mm_set1_ps (outputLimit);
    const auto minusLimit = _mm_set1_ps (-outputLimit);
    const auto floor = _mm_set1_ps (floorOctaves);
    const auto makeUp = _mm_set1_ps (gain);
    for (int i = 0; i < padded; i += 4)
    {
        const auto s = _mm_load_ps (level + i);
        const auto crushed = _mm_mul_ps (_mm_load_ps (input + i), exp2Of (_mm_max_ps (s, floor)));
        const auto limited = _mm_min_ps (_mm_max_ps (crushed, minusLimit), limit);
        _mm_store_ps (input + i, _mm_and_ps (_mm_cmpgt_ps (s, floor), _mm_mul_ps (limited, makeUp)));
    }
    std::copy (input, input + numSamples, samples);
#else
    for (int i = 0; i < numSamples; ++i)
        samples[i] = level[i] <= floorOctaves
                         ? 0.0f
                         : juce::jlimit (-outputLimit, outputLimit, input[i] * std::exp2 (level[i])) * gain;
#endif
}
} // namespace afw::dsp
