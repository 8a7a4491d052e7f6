#pragma once

#include <cstddef>
#include <vector>

// Test signals and the measures taken of them, shared by the DSP tests.
namespace tf
{
// Uniform white noise in [-amplitude, amplitude]; the same seed gives the same samples.
std::vector<float> noise (size_t length, float amplitude, int seed);

// amplitude * sin (2 pi frequency (n + phaseOffset) / sampleRate).
std::vector<float> sine (double frequency, double sampleRate, size_t length, float amplitude, int phaseOffset = 0);

// Root mean square of the samples from `from` on.
double rms (const std::vector<float>& samples, size_t from = 0);

// Root mean square of a - b, over a's length.
double rmsDifference (const std::vector<float>& a, const std::vector<float>& b);

// Magnitude in dB of a response, zero-padded to 2^order points, bin by bin up to half the sample rate.
std::vector<double> spectrumDb (const std::vector<float>& response, int order);

// Magnitude in dB of a response at one frequency (its discrete-time Fourier transform there).
double magnitudeDb (const std::vector<float>& response, double frequency, double sampleRate);
} // namespace tf
