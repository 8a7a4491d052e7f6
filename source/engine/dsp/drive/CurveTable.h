#pragma once

#include "afw_dsp/simd/DoublePair.h"

#include <functional>
#include <vector>

using afw::dsp::DoublePair;

// A saturator's curve sampled at evenly spaced points and read with linear interpolation, inputs held to the
// sampled range: juce::dsp::LookupTableTransform<float>'s table and arithmetic, read for both channels at once.
class CurveTable
{
public:
    // Message thread: samples the curve at numPoints (2 or more) points from minimum to maximum.
    void initialise (const std::function<float (float)>& curve, float minimum, float maximum, size_t numPoints);

    // The curve at each lane's value, as the float table gives it.
    DoublePair processPair (DoublePair x) const noexcept
    {
        using afw::dsp::laneMax, afw::dsp::laneMin;
        const auto v = laneMin (laneMax (toFloatLanes (x), lanes.minimumInput), lanes.maximumInput);
        const auto index = lanes.scaler * v + lanes.offset;
        const auto whole = index.truncated();
        const auto fraction = index - whole;
        const auto* left = &points[(size_t)whole.left()];
        const auto* right = &points[(size_t)whole.right()];
        const afw::dsp::FloatPair x0 (left[0], right[0]), x1 (left[1], right[1]);
        return toDoublePair (x0 + fraction * (x1 - x0));
    }

private:
    // The sampled points and a copy of the last, so that the maximum input reads within the table.
    std::vector<float> points;
    // The input range and the index's scale and offset in every lane, so that a read loads them as they are.
    struct
    {
        afw::dsp::FloatPair minimumInput, maximumInput, scaler, offset;
    } lanes{ 0.0f, 1.0f, 1.0f, 0.0f };
};
