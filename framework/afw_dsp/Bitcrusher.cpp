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

// Two lanes' table values at positions from 0 to 127.
__m128d lookUp (const double* table, __m128d position) noexcept
{
    const auto whole = _mm_cvttpd_epi32 (position);
    const auto fraction = _mm_sub_pd (position, _mm_cvtepi32_pd (whole));
    const auto first = _mm_load_pd (table + 2 * _mm_cvtsi128_si32 (whole));
    const auto second =
        _mm_load_pd (table + 2 * _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, _MM_SHUFFLE (1, 1, 1, 1))));
    return _mm_add_pd (_mm_unpacklo_pd (first, second), _mm_mul_pd (fraction, _mm_unpackhi_pd (first, second)));
}
#else
double lookUp (const double* table, double position) noexcept
{
    const auto whole = (int)position;
    return table[2 * whole] + (position - (double)whole) * table[2 * whole + 1];
}
#endif
} // namespace

Bitcrusher::Bitcrusher()
    : compressTable (makeTable (compressCurve))
    , expandTable (makeTable (expandCurve))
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

Bitcrusher::Table Bitcrusher::makeTable (double (*curve) (double))
{
    Table table{};
    for (size_t i = 0; i < 128; ++i)
        table[2 * i] = curve ((double)i / tablePositions);
    // Past the last point the curve stays level.
    for (size_t i = 0; i < 127; ++i)
        table[2 * i + 1] = table[2 * i + 2] - table[2 * i];
    return table;
}

void Bitcrusher::process (float* samples, int numSamples, int channel, float gain) noexcept
{
    auto& state = levelStates[(size_t)(channel & 1)];
    for (int start = 0; start < numSamples; start += chunkSize)
        processChunk (samples + start, juce::jmin (chunkSize, numSamples - start), state, gain);
}

// The quantiser runs in double, so that its steps are exactly where the tables put them, two samples at a time
// where SSE is at hand. The level smoothing runs in octaves of gain: the logarithms and their inverse are taken four
// samples at a time, and only the one-pole recursion between them goes sample by sample.
void Bitcrusher::processChunk (float* samples, int numSamples, float& state, float gain) const noexcept
{
    alignas (16) float input[chunkSize];
    // The level ratio |o| / |v| of the crushed to the input sample, each held at the floor; then its logarithm,
    // then the smoothed logarithm.
    alignas (16) float level[chunkSize];
    // Whole vectors of four: the lanes past the chunk's end stay harmless.
    const auto padded = (numSamples + 3) & ~3;
    std::copy (samples, samples + numSamples, input);
    std::fill (input + numSamples, input + padded, 0.0f);

    // q = floor (h c) / (steps / 2) with h = steps / 2, one less for negative samples (the negative side has one
    // level fewer), and q = 0 where h < 1: floor (max (h, 0) c) gives that too since c <= 1, and as h c >= 0,
    // truncation is the floor. Both lookups stay inside the tables: |a| is limited to 1 and q <= 1.
    const auto half = steps * 0.5;
    const auto positiveH = juce::jmax (half, 0.0), negativeH = juce::jmax (half - 1.0, 0.0);

#if JUCE_USE_SSE_INTRINSICS
    const auto zero = _mm_setzero_ps();
    const auto halves = _mm_set1_pd (half);
    const auto positiveHs = _mm_set1_pd (positiveH), negativeHs = _mm_set1_pd (negativeH);
    const auto ones = _mm_set1_pd (1.0), positions = _mm_set1_pd (tablePositions);
    const auto floors = _mm_set1_pd (floorGain), signBits = _mm_set1_pd (-0.0);

    // The level ratio of two samples.
    const auto ratio = [&] (__m128d a)
    {
        const auto magnitude = _mm_andnot_pd (signBits, a);
        const auto c = lookUp (compressTable.data(), _mm_mul_pd (positions, _mm_min_pd (magnitude, ones)));
        const auto negative = _mm_cmplt_pd (a, _mm_setzero_pd());
        const auto h = _mm_or_pd (_mm_and_pd (negative, negativeHs), _mm_andnot_pd (negative, positiveHs));
        const auto q = _mm_div_pd (_mm_cvtepi32_pd (_mm_cvttpd_epi32 (_mm_mul_pd (h, c))), halves);
        const auto o = lookUp (expandTable.data(), _mm_mul_pd (positions, q));
        return _mm_cvtpd_ps (_mm_div_pd (_mm_max_pd (o, floors), _mm_max_pd (magnitude, floors)));
    };

    for (int i = 0; i < padded; i += 4)
    {
        auto x = _mm_load_ps (input + i);
        // A non-finite sample counts as silence: x - x is 0 only for finite x.
        x = _mm_and_ps (x, _mm_cmpeq_ps (_mm_sub_ps (x, x), zero));
        _mm_store_ps (input + i, x);
        const auto ratios = _mm_movelh_ps (ratio (_mm_cvtps_pd (x)), ratio (_mm_cvtps_pd (_mm_movehl_ps (x, x))));
        _mm_store_ps (level + i, log2Of (ratios));
    }
#else
    for (int i = 0; i < numSamples; ++i)
    {
        if (!std::isfinite (input[i]))
            input[i] = 0.0f;

        const auto a = (double)input[i];
        const auto c = lookUp (compressTable.data(), tablePositions * juce::jmin (std::abs (a), 1.0));
        const auto h = a < 0.0 ? negativeH : positiveH;
        const auto o = lookUp (expandTable.data(), tablePositions * ((double)(int)(h * c) / half));
        level[i] = std::log2 ((float)(juce::jmax (o, floorGain) / juce::jmax (std::abs (a), floorGain)));
    }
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
