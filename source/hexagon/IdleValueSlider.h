#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

// The slider of one axis's idle value in the hexagon view. The Solvane section hands the controls kit one of these
// for each idle value. Its inner end is wedge-shaped: two triangles of 100 pixels there take no clicks. Header-only,
// because the engine's configuration creates it and the engine does not link the editor.
class IdleValueSlider : public juce::Slider
{
public:
    IdleValueSlider() = default;

    bool hitTest (int x, int y) override
    {
        const auto w = getWidth(), h = getHeight();
        const auto c = std::min (w, 100), m = h / 2;
        if (x < 0 || x >= w || y < 0 || y >= h)
            return false;
        if (x >= c)
            return true;
        const juce::Point<float> p ((float)x, (float)y), apex (0.0f, (float)m);
        const auto inTriangle = [&] (juce::Point<float> b, juce::Point<float> d)
        {
            juce::Path triangle;
            triangle.addTriangle (apex, b, d);
            return triangle.contains (p);
        };
        return !inTriangle ({ 0.0f, 0.0f }, { (float)c, 0.0f }) &&
               !inTriangle ({ 0.0f, (float)h }, { (float)c, (float)h });
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IdleValueSlider)
};
