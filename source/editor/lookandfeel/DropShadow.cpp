#include "editor/lookandfeel/DropShadow.h"

#include <vector>

namespace
{
// One row or column: the triangle of weights is a box of r + 1 pixels applied twice, so two running box sums over
// the edge-extended line give each weighted sum exactly, whatever the radius.
void blurLine (std::uint8_t* data, int length, int stride, int r, std::vector<std::uint32_t>& boxes)
{
    const auto mul = (std::uint64_t)dropshadow::stackblur_mul[(size_t)r];
    const auto shr = dropshadow::stackblur_shr[(size_t)r];
    const auto at = [&] (int i) { return (std::uint32_t)data[(juce::jlimit (0, length - 1, i)) * stride]; };

    // boxes[j] = the sum of the r + 1 pixels starting at j - r (edges repeated), so that boxes[x] + ... + boxes[x + r]
    // is the triangle centred on x.
    const int count = length + r;
    boxes.resize ((size_t)count);
    std::uint32_t box = 0;
    for (int k = 0; k <= r; ++k)
        box += at (k - r);
    for (int j = 0; j < count; ++j)
    {
        boxes[(size_t)j] = box;
        box = box + at (j + 1) - at (j - r);
    }

    std::uint64_t sum = 0;
    for (int a = 0; a <= r; ++a)
        sum += boxes[(size_t)a];
    for (int x = 0; x < length; ++x)
    {
        data[x * stride] = (std::uint8_t) ((sum * mul) >> shr);
        if (x + r + 1 < count)
            sum += boxes[(size_t)(x + r + 1)] - (std::uint64_t)boxes[(size_t)x];
    }
}
} // namespace

void dropshadow::stackBlur (juce::Image& mask, int radius)
{
    jassert (mask.getFormat() == juce::Image::SingleChannel);
    const int r = juce::jlimit (2, maxRadius, radius);
    juce::Image::BitmapData bitmap (mask, juce::Image::BitmapData::readWrite);
    std::vector<std::uint32_t> boxes;
    for (int y = 0; y < bitmap.height; ++y)
        blurLine (bitmap.getLinePointer (y), bitmap.width, bitmap.pixelStride, r, boxes);
    for (int x = 0; x < bitmap.width; ++x)
        blurLine (bitmap.getPixelPointer (x, 0), bitmap.height, bitmap.lineStride, r, boxes);
}

void renderDropShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                       juce::Point<int> offset, int /*spread*/)
{
    const int margin = radius + 1;
    const auto area = path.getBounds()
                          .getSmallestIntegerContainer()
                          .translated (offset.x, offset.y)
                          .expanded (margin)
                          .getIntersection (g.getClipBounds().expanded (margin));
    if (path.isEmpty() || area.getWidth() < 2 || area.getHeight() < 2)
        return;

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics maskGraphics (mask);
        maskGraphics.setColour (juce::Colours::white);
        maskGraphics.fillPath (path, juce::AffineTransform::translation ((float)(offset.x - area.getX()),
                                                                         (float)(offset.y - area.getY())));
    }
    dropshadow::stackBlur (mask, radius);

    g.setColour (colour);
    g.drawImageAt (mask, area.getX(), area.getY(), true);
}
