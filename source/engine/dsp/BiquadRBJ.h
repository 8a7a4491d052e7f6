#pragma once

#include <array>

// Second-order filter after the Audio EQ Cookbook, direct form I, for up to
// two channels. The q of this filter acts as the inverse of a bandwidth in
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

    static constexpr int maxChannels = 2;

    static Coefficients calcCoeffs (int type, double frequency, double q, double gainDb, double sampleRate) noexcept;

    BiquadRBJ (int filterType, double initialFrequency, double initialQ, double initialGainDb = 0.0,
               double initialSampleRate = 44100.0) noexcept;

    // Each setter recomputes the coefficients and keeps the state.
    void setFrequency (double newFrequency) noexcept;
    void setGainDb (double newGainDb) noexcept;
    void setSampleRate (double newSampleRate) noexcept;
    void reset() noexcept;

    double processSample (int channel, double x) noexcept
    {
        auto& s = state[(size_t)channel];
        auto y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;

        // A decay towards silence must not run into subnormals.
        if (y < 1.0e-30 && y > -1.0e-30)
            y = 0.0;

        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

    void processStereo (double& left, double& right) noexcept
    {
        left = processSample (0, left);
        right = processSample (1, right);
    }

private:
    struct State
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    void update() noexcept;

    int type;
    double frequency, q, gainDb, sampleRate;
    Coefficients c{};
    std::array<State, maxChannels> state{};
};
