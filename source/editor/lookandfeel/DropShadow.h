#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

// Soft shadows of any shape: the shape's silhouette as a one-channel mask, blurred with Stack Blur and painted in one
// colour. Cards, tooltips, thumbs and menus all draw their shadows through this.
namespace dropshadow
{
constexpr int maxRadius = 254;

// Stack Blur divides a stack sum by (r + 1)^2 as a multiply and a shift: sum * mul[r] >> shr[r]. The shift is the
// smallest that keeps 8 bits of precision over the largest sum; the products stay below 2^32.
constexpr std::uint8_t shiftFor (int radius)
{
    const auto weight = (std::uint64_t) (radius + 1) * (std::uint64_t) (radius + 1);
    std::uint8_t bits = 0;
    while ((std::uint64_t{ 1 } << (bits + 1)) <= 256 * weight)
        ++bits;
    return (std::uint8_t) (bits + 1);
}

constexpr std::uint16_t multiplierFor (int radius)
{
    const auto weight = (std::uint64_t) (radius + 1) * (std::uint64_t) (radius + 1);
    return (std::uint16_t) (((std::uint64_t{ 1 } << shiftFor (radius)) + weight - 1) / weight);
}

template<typename T, T (*entry) (int)>
constexpr std::array<T, maxRadius + 1> makeTable()
{
    std::array<T, maxRadius + 1> table{};
    for (int r = 0; r <= maxRadius; ++r)
        table[(size_t)r] = entry (r);
    return table;
}

inline constexpr auto stackblur_mul = makeTable<std::uint16_t, multiplierFor>();
inline constexpr auto stackblur_shr = makeTable<std::uint8_t, shiftFor>();

// Blurs a single-channel image in place: rows first, then columns, triangular weights over 2r + 1 pixels with the
// edge pixels repeated. The radius is clamped to 2 ... 254.
void stackBlur (juce::Image& mask, int radius);
} // namespace dropshadow

// Draws the shadow of path, moved by offset, in colour, within the context's clip and transform. The area covers
// the path plus radius + 1 on every side; spread is accepted for callers' sake and has no effect. Leaves the
// context's colour set to colour.
void renderDropShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                       juce::Point<int> offset, int spread = 0);
