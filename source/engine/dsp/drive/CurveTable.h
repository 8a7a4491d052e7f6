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
        // The whole parts as ints straight from the truncation: converting the float lanes to size_t again costs
        // a range check per lane.
        int wholes[4];
        const auto fraction = index - index.truncated (wholes);
        const auto* left = &points[(size_t)wholes[0]];
        const auto* right = &points[(size_t)wholes[1]];
        using afw::dsp::FloatPair;
        const auto x0 = FloatPair::loadPair (left, right), x1 = FloatPair::loadPair (left + 1, right + 1);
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
