#pragma once

// Sample-rate reduction by a sample-and-hold whose hold length may be fractional: the held
// value is renewed at uneven whole-sample intervals that average the hold length, each time
// blending the input with the previous one by the length's fractional part. Lengths count
// samples at a fixed reference rate, so a setting sounds alike at every host rate.
class SampleAndHoldContinuous
{
public:
    static constexpr double referenceRate = 44100.0;

    // Rate in Hz at which the held value is renewed, at most the reference rate.
    void setHoldRate (float newRate) noexcept;
    double getHoldLength() const noexcept { return holdLength; }

    void processSample (float& x) noexcept
    {
        if (counter > holdLength)
        {
            while (counter > holdLength)
                counter -= holdLength;

            const auto f = holdLength - static_cast<double> (static_cast<int> (holdLength));
            held = static_cast<float> ((1.0 - f) * x + f * previousInput);
        }

        counter += 1.0;
        previousInput = x;
        x = held;
    }

    // Brings the state to where a hold length of one sample would have left it after a block
    // that ended with lastInput, for an owner that skips such blocks (they pass unchanged).
    void passThrough (float lastInput) noexcept;

private:
    double holdLength = 1.0;
    double counter = 0.0;
    float previousInput = 0.0f;
    float held = 0.0f;
};
