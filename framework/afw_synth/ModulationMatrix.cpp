/*
 * Keeps the destination-by-source weight table and its bipolar flags at matching sizes, so that a
 * subclass's update can overwrite weights in place and isModulated can scan a single row.
 */
#include "afw_synth/ModulationMatrix.h"

#include <algorithm>

namespace afw::synth
{
ModulationMatrix::ModulationMatrix (const ModulationsConfiguration& configuration)
    : modulationsConfiguration (&configuration)
{
    generateMatrix (configuration.numDestinations, configuration.numModulators);
}

ModulationMatrix::~ModulationMatrix() = default;

void ModulationMatrix::generateMatrix (int numDestinations, int numSources)
{
    const auto rows = static_cast<size_t> (std::max (0, numDestinations));
    const auto columns = static_cast<size_t> (std::max (0, numSources));

    // Only columns added to a row take the 0: going from two sources to three turns a row of 0.5,
    // 0.2 into 0.5, 0.2, 0.
    weights.resize (rows);
    for (auto& row : weights)
        row.resize (columns, 0.0f);

    bipolar.resize (rows);
    for (auto& row : bipolar)
        row.assign (columns, true);
}

bool ModulationMatrix::isModulated (int destination) const noexcept
{
    const auto numModulators = modulationsConfiguration->numModulators;

    if (numModulators <= 0 || !juce::isPositiveAndBelow (destination, static_cast<int> (weights.size())))
        return false;

    const auto& row = weights[static_cast<size_t> (destination)];
    // A direct generateMatrix call can make the row narrower than numModulators, so the smaller
    // count keeps the scan inside it.
    const auto count = std::min (row.size(), static_cast<size_t> (numModulators));

    return std::any_of (row.begin(), row.begin() + static_cast<std::ptrdiff_t> (count),
                        [] (float weight) { return !(weight == 0.0f); });
}

void ModulationMatrix::reset()
{
    for (auto& row : weights)
        std::fill (row.begin(), row.end(), 0.0f);
}
} // namespace afw::synth
