#pragma once

#include "HexagonTestProcessor.h"
#include "support/HostEventLog.h"

namespace tf
{
// The unit vector of hexagon axis k: axis 0 at -120 degrees, then clockwise (y downwards) in 60 degree steps.
inline juce::Point<float> axisDirection (int axis)
{
    const auto angle = juce::MathConstants<double>::pi * ((double)axis / 3.0 - 2.0 / 3.0);
    return { (float)std::cos (angle), (float)std::sin (angle) };
}
} // namespace tf
