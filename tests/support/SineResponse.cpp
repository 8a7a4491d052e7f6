/*
 * Drives a callback with a cosine and reads gain and phase from a fit to what comes back. One
 * buffer is both stimulus and result: the callback overwrites it block by block, then the samples
 * after the settling time build the normal equations that solve3 solves. The frequency must lie
 * strictly between 0 and half the sample rate, since at either end the fitted terms are no longer
 * independent.
 */
#include "support/SineResponse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tf
{
namespace
{
// Solves the 3x3 system m x = b by Gaussian elimination with partial pivoting.
std::array<double, 3> solve3 (std::array<std::array<double, 3>, 3> m, std::array<double, 3> b)
{
    for (size_t col = 0; col < 3; ++col)
    {
        // The largest remaining entry of the column becomes the divisor; a zero left on the
        // diagonal would break the division.
        size_t pivot = col;

        for (size_t row = col + 1; row < 3; ++row)
            if (std::abs (m[row][col]) > std::abs (m[pivot][col]))
                pivot = row;

        std::swap (m[col], m[pivot]);
        std::swap (b[col], b[pivot]);

        for (size_t row = col + 1; row < 3; ++row)
        {
            // Taken before the inner loop, which overwrites m[row][col] on its first pass.
            const auto factor = m[row][col] / m[col][col];

            for (size_t k = col; k < 3; ++k)
                m[row][k] -= factor * m[col][k];

            b[row] -= factor * b[col];
        }
    }

    std::array<double, 3> x{};

    // Runs 2, 1, 0 without an unsigned underflow; each unknown needs those after it.
    for (size_t row = 3; row-- > 0;)
    {
        auto sum = b[row];

        for (size_t k = row + 1; k < 3; ++k)
            sum -= m[row][k] * x[k];

        x[row] = sum / m[row][row];
    }

    return x;
}
} // namespace

std::complex<double> measureSineResponse (const std::function<void (float*, int)>& process, double frequency,
                                          double sampleRate, float amplitude, double settleSeconds,
                                          double measureSeconds, int blockSize)
{
    const auto settle = static_cast<size_t> (settleSeconds * sampleRate);
    const auto total = settle + static_cast<size_t> (measureSeconds * sampleRate);
    const auto w = 2.0 * 3.14159265358979323846 * frequency / sampleRate;

    std::vector<float> buffer (total);

    for (size_t i = 0; i < total; ++i)
        buffer[i] = amplitude * static_cast<float> (std::cos (w * static_cast<double> (i)));

    // The last block may be short: 1000 samples in blocks of 256 end with one of 232. blockSize
    // must be positive for the loop to advance.
    for (size_t start = 0; start < total; start += static_cast<size_t> (blockSize))
        process (buffer.data() + start, static_cast<int> (std::min (static_cast<size_t> (blockSize), total - start)));

    // Least squares for y = c0 + c1 cos + c2 sin over the measured window.
    std::array<std::array<double, 3>, 3> normal{};
    std::array<double, 3> rhs{};

    for (size_t i = settle; i < total; ++i)
    {
        // The index counts from the start of the buffer, as in the stimulus, so the fitted phase
        // is relative to the input.
        const std::array<double, 3> basis{ 1.0, std::cos (w * static_cast<double> (i)),
                                           std::sin (w * static_cast<double> (i)) };

        for (size_t r = 0; r < 3; ++r)
        {
            for (size_t c = 0; c < 3; ++c)
                normal[r][c] += basis[r] * basis[c];

            rhs[r] += basis[r] * static_cast<double> (buffer[i]);
        }
    }

    const auto c = solve3 (normal, rhs);
    // A cos(wt + p) equals A cos p cos wt - A sin p sin wt, hence the minus sign. An output of
    // pure sine gives -i, a quarter period late. The offset c[0] is dropped.
    return std::complex<double> (c[1], -c[2]) / static_cast<double> (amplitude);
}

double gainToDb (std::complex<double> response)
{
    // A magnitude of 0.5 gives about -6.02 dB, and zero gives minus infinity.
    return 20.0 * std::log10 (std::abs (response));
}
} // namespace tf
