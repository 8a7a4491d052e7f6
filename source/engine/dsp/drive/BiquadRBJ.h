#pragma once

#include "afw_dsp/simd/DoublePair.h"

using afw::dsp::DoublePair;

// Second-order filter after the Audio EQ Cookbook, direct form I, for up to
// a stereo pair. The q of this filter acts as the inverse of a bandwidth in
// octaves.
class BiquadRBJ
{
public:
    enum Type
    {
        peaking = 0,
        lowShelf = 1,
        highShelf = 2,
        lowPass = 3,
        highPass = 4
    };

    // a0 as it is; the other five divided by a0. All zero for an unknown type.
    struct Coefficients
    {
        double a0, a1, a2, b0, b1, b2;
    };

    static Coefficients calcCoeffs (int type, double frequency, double q, double gainDb, double sampleRate) noexcept;

    BiquadRBJ (int filterType, double initialFrequency, double initialQ, double initialGainDb = 0.0,
               double initialSampleRate = 44100.0) noexcept;

    // Each setter recomputes the coefficients, from what it changes, and keeps the state.
    void setFrequency (double newFrequency) noexcept;
    void setGainDb (double newGainDb) noexcept;
    void setSampleRate (double newSampleRate) noexcept;
    void reset() noexcept;

    // One step of both channels.
    DoublePair process (DoublePair x) noexcept
    {
        auto y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;

        // A decay towards silence must not run into subnormals.
        y = select (abs (y) < DoublePair (1.0e-30), DoublePair (0.0), y);

        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    // The cookbook's terms: w0 for a frequency (held below Nyquist), sinh (ln 2 / 2 / bandwidth) for the q
    // (a shelf's q mapped to its slope first), A for the gain, and the coefficients from them.
    static double angularFrequency (double frequency, double sampleRate) noexcept;
    static double bandwidthTerm (int type, double q) noexcept;
    static double gainFactor (double gainDb) noexcept;
    static Coefficients compose (int type, double cosW, double sinW, double bandwidth, double A) noexcept;

    void updateAngle() noexcept;
    void update() noexcept;

    int type;
    double frequency, sampleRate;
    double cosW = 1.0, sinW = 0.0, bandwidth, A;
    // The coefficients held in both lanes, so that a step loads them as they are.
    struct PairCoefficients
    {
        DoublePair b0, b1, b2, a1, a2;
    };
    PairCoefficients k{ 0.0, 0.0, 0.0, 0.0, 0.0 };
    DoublePair x1{ 0.0 }, x2{ 0.0 }, y1{ 0.0 }, y2{ 0.0 };
};
