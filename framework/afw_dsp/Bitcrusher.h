#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace afw::dsp
{
// Companding quantiser for up to two channels: the magnitude is compressed with a mu-law
// curve, quantised, expanded again, and the gain change this causes is smoothed in dB so
// that sudden level jumps are softened.
class Bitcrusher
{
public:
    Bitcrusher();

    // Clears the level states and derives the smoothing for the new rate.
    void prepare (double newSampleRate);

    // Sets the quantiser from a shaped depth p (0 = finest, 1 = coarsest) and refreshes the
    // level smoothing time.
    void setDepth (double p);

    // Crushes the first numSamples samples of a stereo pair in place with the current depth and scales them by the
    // make-up gain; non-finite input counts as silence. A mono owner passes no right channel.
    void process (float* left, float* right, int numSamples, float gain) noexcept;

    // The same on given lane types (float lanes and double pairs): process runs the platform's; the portable ones are
    // built everywhere so that they are tested against it.
    template<typename Lanes, typename Pair>
    void processOn (float* left, float* right, int numSamples, float gain) noexcept;

private:
    // Samples per pass through the padded copy of a mono block or of a block's end that is not a whole vector.
    static constexpr int chunkSize = 16;

    // 128 points of a compander curve over 0..1, read with linear interpolation: point i's value at 2 i and the
    // rise to the next point at 2 i + 1, so that one load fetches both.
    template<typename Value>
    using Table = std::array<Value, 256>;
    template<typename Value>
    static Table<Value> makeTable (double (*curve) (double));

    template<typename Lanes, typename Pair>
    void processChunk (float* left, float* right, int numSamples, float gain) noexcept;
    void updateLevelCoefficient() noexcept;

    // The compressed level decides the step, in double; the expanded level only sets a gain, in float.
    alignas (16) Table<double> compressTable;
    alignas (16) Table<float> expandTable;
    double timeFactor = 3.5;
    double maximumBits = 12.0;
    double timeScale = 0.0;
    double steps = 8.0;
    double sampleRate = 44100.0;
    double levelTimeMs = 500.0;
    double levelCoefficient = 1.0;
    // The level smoothing s = a s' + (1 - a) v in float: 1 - a, then a, a^2, a^3, a^4 for four samples at once.
    float levelWeight = 1.0f;
    alignas (16) std::array<float, 4> decayPowers{};
    // Smoothed level difference between the crushed and the input sample, in octaves of gain (6.02 dB each).
    std::array<float, 2> levelStates{};
    double logConstant = -4.605;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bitcrusher)
};
} // namespace afw::dsp
