#include "afw_dsp/Bitcrusher.h"
#include "afw_dsp/simd/DoublePair.h"
#include "support/Signals.h"

#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
// The crusher written plainly, one sample at a time in double with exact logarithms: what the block form must
// reproduce.
struct ReferenceCrusher
{
    static constexpr double mu = 71.37;

    explicit ReferenceCrusher (double sampleRate)
        : coefficient (1.0 - std::exp (-4.605 / (sampleRate * 3.5 * 0.5 * (double)0.01f * 0.001)))
    {
    }

    void setDepth (double p) { steps = std::exp2 (12.0 - 11.0 * (0.833 * p + 0.1)); }

    double process (double a, int channel)
    {
        if (!std::isfinite (a))
            a = 0.0;

        const auto c = compress.processSample (juce::jmin (std::abs (a), 1.0));
        const auto half = steps / 2.0;
        const auto h = a < 0.0 ? half - 1.0 : half;
        const auto o = expand.processSample (h < 1.0 ? 0.0 : std::floor (h * c) / half);

        auto decibels = [] (double x) { return x >= 1.0e-5 ? 20.0 * std::log10 (x) : -100.0; };
        auto& state = states[(size_t)channel];
        state += (decibels (o) - decibels (std::abs (a)) - state) * coefficient;
        return state <= -100.0 ? 0.0 : juce::jlimit (-1.5, 1.5, a * std::pow (10.0, state / 20.0));
    }

    juce::dsp::LookupTableTransform<double> compress{ [] (double x) { return std::log1p (mu * x) / std::log1p (mu); },
                                                      0.0, 1.0, 128 };
    juce::dsp::LookupTableTransform<double> expand{ [] (double y) { return (std::pow (1.0 + mu, y) - 1.0) / mu; }, 0.0,
                                                    1.0, 128 };
    double coefficient, steps = 8.0;
    std::array<double, 2> states{};
};

} // namespace

// Block form against the plain reference, both channels, over levels from -80 dB to +6 dB over full scale, steady
// depths and a depth moving every few samples, at two rates, with non-finite samples among them. The quantiser is the
// same arithmetic as the reference's, so every sample keeps its step (the nearest other step is at least 6e-5 away,
// relatively 1e-3); only the level smoothing's single-precision logarithms differ, by far less than that:
// less than 5e-6 of each sample (-106 dB) and -125 dB overall.
TEST (Bitcrusher, BlockFormMatchesThePlainCrusherSampleForSample)
{
    constexpr int length = 24000;
    // Spans that are not whole vectors of four as well as whole ones, and one past the crusher's chunk.
    constexpr int spans[] = { 16, 7, 1, 13, 32, 3 };
    const std::vector<std::function<double (int)>> depths{
        [] (int) { return 0.0; },
        [] (int) { return 0.55; },
        [] (int) { return 0.83; },
        [] (int) { return 1.0; },
        [] (int i) { return 0.5 + 0.5 * std::sin (i * 0.001); },
    };

    // At 192 kHz the level smoothing reaches back over several samples.
    for (const auto rate : { 48000.0, 192000.0 })
        for (size_t d = 0; d < depths.size(); ++d)
            for (const auto level : { 1.0e-4f, 0.01f, 0.5f, 2.0f })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, depth case " + juce::String ((int)d) + ", level " +
                              juce::String (level));
                std::vector<float> channels[] = { tf::noise (length, level, 1), tf::noise (length, level, 2) };
                channels[0][100] = std::numeric_limits<float>::quiet_NaN();
                channels[1][333] = -std::numeric_limits<float>::infinity();
                const float gain = d == 2 ? 2.2f : 1.0f;

                ReferenceCrusher reference (rate);
                afw::dsp::Bitcrusher crusher;
                crusher.prepare (rate);

                double errorEnergy = 0.0, signalEnergy = 0.0, worst = 0.0;
                for (int start = 0, j = 0; start < length; start += spans[j++ % 6])
                {
                    const auto span = juce::jmin (spans[j % 6], length - start);
                    const auto p = depths[d](start);
                    reference.setDepth (p);
                    crusher.setDepth (p);

                    double expected[2][32];
                    for (int k = 0; k < 2; ++k)
                        for (int i = 0; i < span; ++i)
                            expected[k][i] = gain * reference.process (channels[k][(size_t)(start + i)], k);
                    crusher.process (channels[0].data() + start, channels[1].data() + start, span, gain);

                    for (int k = 0; k < 2; ++k)
                        for (int i = 0; i < span; ++i)
                        {
                            const auto error = std::abs (channels[k][(size_t)(start + i)] - expected[k][i]);
                            errorEnergy += error * error;
                            signalEnergy += expected[k][i] * expected[k][i];
                            worst = juce::jmax (worst, error / juce::jmax (std::abs (expected[k][i]), 1.0e-3 * level));
                        }
                }

                // Seen: at most 1.3e-6 (-118 dB) on any sample, -131 dB overall.
                EXPECT_LT (worst, 5.0e-6);
                EXPECT_LT (10.0 * std::log10 (errorEnergy / signalEnergy), -125.0);
            }
}

// The portable lane types run the same kernel as the platform's, so another processor's build gives these very samples:
// whole and partial vectors, a non-finite sample, a moving depth, stereo and mono.
TEST (Bitcrusher, PortableLanesGiveThePlatformsSamplesBitForBit)
{
    constexpr int length = 4800;
    constexpr int spans[] = { 16, 7, 1, 13, 32, 3 };
    for (const auto stereo : { true, false })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        // Arrays of vectors, so that the copy is a copy (a plain array would decay to a pointer to the same samples).
        std::array<std::vector<float>, 2> platform{ tf::noise (length, 0.5f, 3), tf::noise (length, 0.5f, 4) };
        platform[0][50] = std::numeric_limits<float>::quiet_NaN();
        auto portable = platform;

        afw::dsp::Bitcrusher platformCrusher, portableCrusher;
        for (auto* crusher : { &platformCrusher, &portableCrusher })
            crusher->prepare (96000.0);

        for (int start = 0, j = 0; start < length; start += spans[j++ % 6])
        {
            const auto span = juce::jmin (spans[j % 6], length - start);
            const auto p = 0.5 + 0.5 * std::sin (start * 0.003);
            platformCrusher.setDepth (p);
            portableCrusher.setDepth (p);
            platformCrusher.process (platform[0].data() + start, stereo ? platform[1].data() + start : nullptr, span,
                                     1.5f);
            portableCrusher.processOn<afw::dsp::ScalarFloatPair, afw::dsp::ScalarDoublePair> (
                portable[0].data() + start, stereo ? portable[1].data() + start : nullptr, span, 1.5f);
        }

        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ (0, std::memcmp (platform[k].data(), portable[k].data(), sizeof (float) * (size_t)length)) << k;
    }
}

// A run of 16-sample pieces at one depth may come in one call (the crusher stage hands runs over so): the samples and
// the state after them are the same bit for bit, for whole vectors and a partial one at the end, stereo and mono.
TEST (Bitcrusher, OneCallGivesTheSamplesOfItsPieces)
{
    for (const auto stereo : { true, false })
        for (const auto length : { 512, 37 })
        {
            SCOPED_TRACE (juce::String (stereo ? "stereo, " : "mono, ") + juce::String (length));
            std::array<std::vector<float>, 2> whole{ tf::noise ((size_t)length, 0.5f, 5),
                                                     tf::noise ((size_t)length, 0.5f, 6) };
            auto pieces = whole;

            afw::dsp::Bitcrusher wholeCrusher, pieceCrusher;
            for (auto* crusher : { &wholeCrusher, &pieceCrusher })
            {
                crusher->prepare (192000.0);
                crusher->setDepth (0.6);
            }

            // Twice, so that the second block starts from the state the first left (at this rate the level smoothing
            // reaches back over several samples).
            for (int block = 0; block < 2; ++block)
            {
                wholeCrusher.process (whole[0].data(), stereo ? whole[1].data() : nullptr, length, 1.5f);
                for (int start = 0; start < length; start += 16)
                    pieceCrusher.process (pieces[0].data() + start, stereo ? pieces[1].data() + start : nullptr,
                                          juce::jmin (16, length - start), 1.5f);

                for (size_t k = 0; k < 2; ++k)
                    EXPECT_EQ (0, std::memcmp (whole[k].data(), pieces[k].data(), sizeof (float) * (size_t)length))
                        << "block " << block << ", channel " << k;
            }
        }
}
