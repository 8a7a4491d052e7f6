#pragma once

// Sample-rate reduction by a sample-and-hold whose hold length may be fractional: the held
// value is renewed at uneven whole-sample intervals that average the hold length, each time
// blending the input with the previous one by the length's fractional part. Lengths count
// samples at a fixed reference rate, so a setting sounds alike at every host rate.
class SampleAndHoldContinuous
{
public:
    static constexpr double referenceRate = 44100.0;

    // The rate for a setting s from 0 to 1 (clamped), a hold length of 96^s samples at the reference rate.
    static float rateForSetting (float s) noexcept;

    // Rate in Hz at which the held value is renewed, at most the reference rate.
    void setHoldRate (float newRate) noexcept;
    double getHoldLength() const noexcept { return holdLength; }

    // Runs the samples through in place.
    void process (float* samples, int numSamples) noexcept
    {
        // The state lives in locals here: the samples could otherwise alias it.
        const auto length = holdLength;
        const auto f = length - static_cast<double> (static_cast<int> (length));
        auto count = counter;
        auto previous = previousInput;
        auto value = held;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            if (count > length)
            {
                while (count > length)
                    count -= length;

                value = static_cast<float> ((1.0 - f) * x + f * previous);
            }

            count += 1.0;
            previous = x;
            samples[i] = value;
        }

        counter = count;
        previousInput = previous;
        held = value;
    }

    // Runs a stereo pair through two holds in place, as process on each would: in one loop when the two stand at the
    // same point of the same hold length, as they do when fed alike.
    static void processPair (SampleAndHoldContinuous& left, SampleAndHoldContinuous& right, float* leftSamples,
                             float* rightSamples, int numSamples) noexcept;

    // Brings the state to where a hold length of one sample would have left it after a block
    // that ended with lastInput, for an owner that skips such blocks (they pass unchanged).
    void passThrough (float lastInput) noexcept;

private:
    double holdLength = 1.0;
    double counter = 0.0;
    float previousInput = 0.0f;
    float held = 0.0f;
};
