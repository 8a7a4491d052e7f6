#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace tf
{
// Pixel probes for drawings made into a transparent image: anti-aliasing makes exact values fragile, so colours are
// compared per channel within a tolerance and ink is found by alpha.

inline bool sameColour (juce::Colour actual, juce::Colour expected, int tolerance = 8)
{
    return std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance &&
           std::abs (actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs (actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

// The pixel of highest alpha in an area (the first one found when several tie); transparent when the area is
// empty.
inline juce::Colour mostOpaqueIn (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best = juce::Colours::transparentBlack;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                best = c;
    return best;
}

// The smallest rectangle holding every pixel of an area with alpha above the threshold; empty when none is.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, int threshold = 40)
{
    juce::Rectangle<int> bounds;
    bool found = false;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > threshold)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = found ? bounds.getUnion (pixel) : pixel;
                found = true;
            }
    return bounds;
}

// A component painted at scale 1 into a transparent image of its size, with its own look-and-feel.
inline juce::Image paintedImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}
} // namespace tf
