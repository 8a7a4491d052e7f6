#pragma once

#include <complex>
#include <functional>

namespace tf
{
// Measures the steady-state response of a processor at one frequency: renders a cosine of
// the given amplitude through `process` (called with the whole buffer, in blocks of
// `blockSize`), lets it settle for `settleSeconds`, then fits dc + complex phasor over the
// following `measureSeconds` by least squares. Returns output phasor / input amplitude, so
// |result| is the gain and arg (result) the phase at that frequency.
std::complex<double> measureSineResponse (const std::function<void (float* samples, int numSamples)>& process,
                                          double frequency, double sampleRate, float amplitude = 0.1f,
                                          double settleSeconds = 0.2, double measureSeconds = 0.3, int blockSize = 256);

double gainToDb (std::complex<double> response);
} // namespace tf
