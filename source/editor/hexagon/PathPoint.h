#pragma once

#include "editor/hexagon/PointComponent.h"

// One point of a drawn path: its anchor and the handle of the segment that ends there.
class PathPoint
{
public:
    static constexpr int pointSize = 17;

    explicit PathPoint (const juce::Point<float>& position);

    PointComponent anchor{ false };
    PointComponent handle{ true };
    float lengthToHere = 0.0f;
    bool mouseClicked = true;
    int index = 0;
    bool highlighted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathPoint)
};
