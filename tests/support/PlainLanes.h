/*
 * Holds four floats and does arithmetic, minimum, maximum and selection through one loop that
 * applies a scalar operation to each lane in turn. Loads and stores move whole or half sets
 * between lanes and plain arrays. The result of each operation is a new value, so operands stay
 * unchanged.
 */
#pragma once

#include <array>
#include <cstring>
#include <functional>

namespace tf
{
// Four floats worked one by one: the lane operations of the float lane type in their plainest form, for checking
// kernels written on the lane type against it.
struct PlainLanes
{
    // Default construction leaves the lanes uninitialised; lanewise fills all four before
    // returning.
    std::array<float, 4> v;

    PlainLanes() = default;
    // Not explicit, so a plain number can stand beside lanes: x * 2.0f multiplies each lane by 2.
    PlainLanes (float x)
        : v{ x, x, x, x }
    {
    }
    PlainLanes (float a, float b, float c, float d)
        : v{ a, b, c, d }
    {
    }

    static PlainLanes load (const float* four) { return { four[0], four[1], four[2], four[3] }; }
    void store (float* four) const { std::memcpy (four, v.data(), sizeof v); }
    static PlainLanes loadLowHalf (const float* two) { return { two[0], two[1], 0.0f, 0.0f }; }
    void storeHighHalf (float* two) const { two[0] = v[2], two[1] = v[3]; }
    // Low halves of {1, 2, 3, 4} and {5, 6, 7, 8} give {1, 2, 5, 6}.
    static PlainLanes joinLowHalves (PlainLanes low, PlainLanes high)
    {
        return { low.v[0], low.v[1], high.v[0], high.v[1] };
    }

    struct Mask
    {
        Mask (bool a, bool b, bool c, bool d)
            : m{ a, b, c, d }
        {
        }
        std::array<bool, 4> m;
    };
    friend PlainLanes select (Mask mask, PlainLanes a, PlainLanes b)
    {
        // The lambda counts its own calls to find the mask entry, so it relies on lanewise
        // visiting lanes 0 to 3 in order, once each.
        return lanewise (a, b, [&mask, i = 0] (float x, float y) mutable { return mask.m[(size_t)i++] ? x : y; });
    }

    friend PlainLanes operator+ (PlainLanes a, PlainLanes b) { return lanewise (a, b, std::plus<float>()); }
    friend PlainLanes operator- (PlainLanes a, PlainLanes b) { return lanewise (a, b, std::minus<float>()); }
    friend PlainLanes operator* (PlainLanes a, PlainLanes b) { return lanewise (a, b, std::multiplies<float>()); }
    friend PlainLanes operator/ (PlainLanes a, PlainLanes b) { return lanewise (a, b, std::divides<float>()); }
    friend PlainLanes laneMax (PlainLanes a, PlainLanes b)
    {
        // A comparison with NaN is false, so the second operand wins: (NaN, 1) gives 1, (1, NaN)
        // gives NaN.
        return lanewise (a, b, [] (float x, float y) { return x > y ? x : y; });
    }
    friend PlainLanes laneMin (PlainLanes a, PlainLanes b)
    {
        return lanewise (a, b, [] (float x, float y) { return x < y ? x : y; });
    }

    template<typename Operation>
    static PlainLanes lanewise (PlainLanes a, PlainLanes b, Operation operation)
    {
        PlainLanes out;
        for (size_t i = 0; i < 4; ++i)
            out.v[i] = operation (a.v[i], b.v[i]);
        return out;
    }
};
} // namespace tf
