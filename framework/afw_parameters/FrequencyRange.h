#pragma once

#include <cmath>
#include <juce_core/juce_core.h>

namespace afw::parameters
{
// A range from lo to hi on which equal travel multiplies the frequency by equal ratios.
template<typename T>
juce::NormalisableRange<T> makeFrequencyRange (T lo, T hi)
{
    const T octaves = std::log2 (hi / lo);

    return { lo, hi, [octaves] (T start, T, T proportion) { return start * std::exp2 (proportion * octaves); },
             [octaves] (T start, T, T value) { return std::log2 (value / start) / octaves; },
             [] (T start, T end, T value) { return value < start ? start : (value > end ? end : value); } };
}

// One frequency range per pair of bounds, built on first use and kept for the life of the program.
template<int lo, int hi>
const juce::NormalisableRange<float>& sharedFrequencyRange()
{
    static const auto range = makeFrequencyRange<float> (static_cast<float> (lo), static_cast<float> (hi));
    return range;
}
} // namespace afw::parameters
