/*
 * Builds test signals as float vectors and reduces them to levels, accumulating in double so long
 * sums lose little precision. The functions share no state. For spectra, spectrumDb gives every
 * bin below half the sample rate from one FFT, while magnitudeDb sums directly at a frequency that
 * need not fall on a bin.
 */
#include "Signals.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>

namespace tf
{
std::vector<float> noise (size_t length, float amplitude, int seed)
{
    juce::Random random (seed);
    std::vector<float> samples (length);
    // nextFloat() lies in [0, 1), so a draw of 0 gives -amplitude and 0.75 gives half of
    // amplitude.
    for (auto& x : samples)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return samples;
}

std::vector<float> sine (double frequency, double sampleRate, size_t length, float amplitude, int phaseOffset)
{
    std::vector<float> samples (length);
    // The index is cast to int before the offset is added, so a negative phaseOffset stays
    // negative instead of wrapping as unsigned.
    for (size_t n = 0; n < length; ++n)
        samples[n] = amplitude
                     * (float)std::sin (juce::MathConstants<double>::twoPi * frequency
                                        * (double)((int)n + phaseOffset) / sampleRate);
    return samples;
}

double rms (const std::vector<float>& samples, size_t from)
{
    double sum = 0.0;
    for (size_t n = from; n < samples.size(); ++n)
        sum += (double)samples[n] * samples[n];
    // `from` must be below samples.size(), or there is nothing to average.
    return std::sqrt (sum / (double)(samples.size() - from));
}

double rmsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    // b needs at least as many samples as a.
    for (size_t n = 0; n < a.size(); ++n)
        sum += (double)(a[n] - b[n]) * (a[n] - b[n]);
    return std::sqrt (sum / (double)a.size());
}

std::vector<double> spectrumDb (const std::vector<float>& response, int order)
{
    juce::dsp::FFT fft (order);
    // The transform works in place and needs twice its size: order 10 means 1024 points and 2048
    // floats. A longer response is cut to the first 1024.
    std::vector<float> data ((size_t)(2 << order), 0.0f);
    std::copy (response.begin(), response.begin() + (std::ptrdiff_t)std::min (response.size(), data.size() / 2),
               data.begin());
    fft.performFrequencyOnlyForwardTransform (data.data());
    std::vector<double> db ((size_t)(1 << order) / 2);
    // The 1e-12 floor keeps silent bins at -240 dB instead of minus infinity.
    for (size_t i = 0; i < db.size(); ++i)
        db[i] = 20.0 * std::log10 (std::max (1.0e-12, (double)data[i]));
    return db;
}

double magnitudeDb (const std::vector<float>& response, double frequency, double sampleRate)
{
    std::complex<double> sum;
    const auto w = -juce::MathConstants<double>::twoPi * frequency / sampleRate;
    for (size_t n = 0; n < response.size(); ++n)
        sum += (double)response[n] * std::polar (1.0, w * (double)n);
    return juce::Decibels::gainToDecibels (std::abs (sum), -400.0);
}
} // namespace tf
