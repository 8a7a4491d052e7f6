/*
 * Computes the coefficients of a second-order filter and keeps them current as its settings
 * change. The bandwidth term is fixed at construction, while the angle and gain terms are cached.
 * A new frequency or sample rate goes through updateAngle and then update; a new gain needs update
 * alone. Both paths end in compose, which also serves the stateless calcCoeffs.
 */
#include "engine/dsp/drive/BiquadRBJ.h"

#include <algorithm>
#include <cmath>

BiquadRBJ::Coefficients BiquadRBJ::calcCoeffs (int type, double frequency, double q, double gainDb,
                                               double sampleRate) noexcept
{
    const auto w0 = angularFrequency (frequency, sampleRate);
    return compose (type, std::cos (w0), std::sin (w0), bandwidthTerm (type, q), gainFactor (gainDb));
}

double BiquadRBJ::angularFrequency (double frequency, double sampleRate) noexcept
{
    // Frequencies at or past Nyquist would give unstable poles (e.g. a 20 kHz
    // low-pass at 32 kHz); the limit leaves every rate from 44.1 kHz unchanged.
    frequency = std::min (frequency, 0.49 * sampleRate);
    // 20 kHz at 32 kHz is held at 15680 Hz, which gives 0.98 pi.
    return frequency * 6.28318530718 / sampleRate;
}

double BiquadRBJ::bandwidthTerm (int type, double q) noexcept
{
    const auto halfLn2 = (double)0.34657359f;
    const auto shelf = type == lowShelf || type == highShelf;
    // A shelf's q of 0.2 to 12 maps to 0.3 to 1.5; the other types divide by q itself, so it must
    // not be zero.
    return std::sinh (halfLn2 / (shelf ? 0.3 + 1.2 * (q - 0.2) / 11.8 : q));
}

double BiquadRBJ::gainFactor (double gainDb) noexcept
{
    // The divisor is 40 because the filter's gain is A squared: +12 dB gives A of about 2 and a
    // peak of about 4.
    return std::pow (10.0, gainDb / 40.0);
}

BiquadRBJ::Coefficients BiquadRBJ::compose (int type, double cosW, double sinW, double bandwidth, double A) noexcept
{
    double b0, b1, b2, a0, a1, a2;

    switch (type)
    {
        case peaking:
        {
            // At A = 1 the b and a terms match, so the input passes unchanged.
            const auto alpha = sinW * bandwidth;
            b0 = 1.0 + alpha * A;
            b1 = -2.0 * cosW;
            b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A;
            a1 = -2.0 * cosW;
            a2 = 1.0 - alpha / A;
            break;
        }
        case lowShelf:
        case highShelf:
        {
            const auto twoRootAAlpha = 2.0 * std::sqrt (A) * sinW * bandwidth;
            // The sign lets one set of formulas serve both shelves.
            const auto sign = type == lowShelf ? 1.0 : -1.0;
            b0 = A * ((A + 1) - sign * (A - 1) * cosW + twoRootAAlpha);
            b1 = sign * 2.0 * A * ((A - 1) - sign * (A + 1) * cosW);
            b2 = A * ((A + 1) - sign * (A - 1) * cosW - twoRootAAlpha);
            a0 = (A + 1) + sign * (A - 1) * cosW + twoRootAAlpha;
            a1 = -sign * 2.0 * ((A - 1) + sign * (A + 1) * cosW);
            a2 = (A + 1) + sign * (A - 1) * cosW - twoRootAAlpha;
            break;
        }
        case lowPass:
        case highPass:
        {
            const auto alpha = sinW * bandwidth;
            // At DC the low-pass b terms sum to 2 - 2 cosW, as the a terms do, for unity gain; the
            // high-pass ones sum to 0. A has no effect here.
            const auto sign = type == lowPass ? 1.0 : -1.0;
            b0 = (1.0 - sign * cosW) / 2.0;
            b1 = sign * (1.0 - sign * cosW);
            b2 = b0;
            a0 = 1.0 + alpha;
            a1 = -2.0 * cosW;
            a2 = 1.0 - alpha;
            break;
        }
        default:
            return {};
    }

    return { a0, a1 / a0, a2 / a0, b0 / a0, b1 / a0, b2 / a0 };
}

BiquadRBJ::BiquadRBJ (int filterType, double initialFrequency, double initialQ, double initialGainDb,
                      double initialSampleRate) noexcept
    : type (filterType)
    , frequency (initialFrequency)
    , sampleRate (initialSampleRate)
    , bandwidth (bandwidthTerm (filterType, initialQ))
    , A (gainFactor (initialGainDb))
{
    updateAngle();
}

void BiquadRBJ::setFrequency (double newFrequency) noexcept
{
    // Stored without the Nyquist limit, so a later, higher sample rate brings the full frequency
    // back.
    frequency = newFrequency;
    updateAngle();
}

void BiquadRBJ::setGainDb (double newGainDb) noexcept
{
    A = gainFactor (newGainDb);
    update();
}

void BiquadRBJ::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateAngle();
}

void BiquadRBJ::reset() noexcept
{
    // Clears only the signal history; the coefficients stay valid.
    x1 = x2 = y1 = y2 = DoublePair (0.0);
}

void BiquadRBJ::updateAngle() noexcept
{
    const auto w0 = angularFrequency (frequency, sampleRate);
    cosW = std::cos (w0);
    sinW = std::sin (w0);
    update();
}

void BiquadRBJ::update() noexcept
{
    const auto c = compose (type, cosW, sinW, bandwidth, A);
    k = { c.b0, c.b1, c.b2, c.a1, c.a2 };
}
