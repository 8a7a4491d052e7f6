#include "editor/lookandfeel/DropShadow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The blur written the slow, obvious way: every output pixel weighs its 2r + 1 neighbours with the triangle and
// divides through the tables; rows first, then columns of the row results.
std::vector<std::uint8_t> naiveBlur (std::vector<std::uint8_t> pixels, int width, int height, int radius)
{
    const int r = juce::jlimit (2, 254, radius);
    const auto divide = [r] (std::uint64_t sum)
    { return (std::uint8_t) ((sum * dropshadow::stackblur_mul[(size_t)r]) >> dropshadow::stackblur_shr[(size_t)r]); };
    std::vector<std::uint8_t> rows (pixels.size());
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            std::uint64_t sum = 0;
            for (int k = -r; k <= r; ++k)
                sum += (std::uint64_t) (r + 1 - std::abs (k)) *
                       pixels[(size_t)(y * width + juce::jlimit (0, width - 1, x + k))];
            rows[(size_t)(y * width + x)] = divide (sum);
        }
    }
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < height; ++y)
        {
            std::uint64_t sum = 0;
            for (int k = -r; k <= r; ++k)
                sum += (std::uint64_t) (r + 1 - std::abs (k)) *
                       rows[(size_t)(juce::jlimit (0, height - 1, y + k) * width + x)];
            pixels[(size_t)(y * width + x)] = divide (sum);
        }
    }
    return pixels;
}

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}
} // namespace

TEST (DropShadow, TablesDivideByTheStackWeight)
{
    EXPECT_EQ (dropshadow::stackblur_mul[14], 292);
    EXPECT_EQ (dropshadow::stackblur_shr[14], 16);
    EXPECT_EQ (dropshadow::stackblur_mul[254], 259);
    EXPECT_EQ (dropshadow::stackblur_shr[254], 24);
    for (int r = 0; r <= dropshadow::maxRadius; ++r)
    {
        // The largest stack sum comes back as 255 and the product fits 32 bits unsigned.
        const std::uint64_t weight = (std::uint64_t) (r + 1) * (std::uint64_t) (r + 1);
        const std::uint64_t product = 255 * weight * dropshadow::stackblur_mul[(size_t)r];
        EXPECT_LT (product, std::uint64_t{ 1 } << 32) << r;
        EXPECT_EQ (product >> dropshadow::stackblur_shr[(size_t)r], 255u) << r;
    }
}

TEST (DropShadow, BlurEqualsTheNaiveBlurByteForByte)
{
    juce::Random random (42);
    for (const int radius : { 0, 1, 2, 14, 52, 254 })
    {
        // Wider than the kernel and narrower, so edge repetition matters on both axes.
        const int width = 61, height = 300;
        juce::Image mask (juce::Image::SingleChannel, width, height, true);
        std::vector<std::uint8_t> pixels ((size_t)(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Blocks of full and empty with noise, as a shadow's mask has, and the extremes.
                const auto value = (std::uint8_t) (((x / 7 + y / 11) % 3 == 0) ? 255 : random.nextInt (256));
                pixels[(size_t)(y * width + x)] = value;
                mask.setPixelAt (x, y, juce::Colour::fromRGBA (0, 0, 0, value));
            }
        dropshadow::stackBlur (mask, radius);
        const auto expected = naiveBlur (pixels, width, height, radius);
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                mismatches += pixel (mask, x, y).getAlpha() != expected[(size_t)(y * width + x)];
        }
        EXPECT_EQ (mismatches, 0) << "radius " << radius;
    }
}

TEST (DropShadow, ShadowLandsAroundThePathMovedByTheOffset)
{
    // A 96 x 80 card with radius 14 and offset (0, 4): a 126 x 110 area whose top-left is the card's minus (15, 11).
    juce::Image image (juce::Image::ARGB, 300, 300, true);
    juce::Graphics g (image);
    juce::Path card;
    card.addRectangle (100.0f, 100.0f, 96.0f, 80.0f);
    renderDropShadow (g, card, juce::Colour (0x338a0836), 14, { 0, 4 });

    const juce::Rectangle<int> area (85, 89, 126, 110);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (!area.contains (x, y))
            {
                ASSERT_EQ (pixel (image, x, y).getAlpha(), 0) << x << "," << y;
            }
        }
    }

    // Well inside, the mask is full and the colour's own alpha decides (its red, green and blue within the rounding of
    // premultiplied pixels); the shadow fades out towards the area's edge and is shifted down by the offset.
    const auto inside = pixel (image, 148, 144);
    EXPECT_EQ (inside.getAlpha(), 0x33);
    EXPECT_NEAR (inside.getRed(), 0x8a, 4);
    EXPECT_NEAR (inside.getGreen(), 0x08, 4);
    EXPECT_NEAR (inside.getBlue(), 0x36, 4);
    EXPECT_GT (pixel (image, 148, 100 + 80 + 4 + 8).getAlpha(), 0);
    EXPECT_LT (pixel (image, 148, 100 + 80 + 4 + 8).getAlpha(), pixel (image, 148, 100 + 80).getAlpha());
    EXPECT_GT (pixel (image, 148, 100 + 80 + 6).getAlpha(), pixel (image, 148, 100 - 6).getAlpha());
    EXPECT_EQ (pixel (image, 148, 86).getAlpha(), 0);
}

TEST (DropShadow, NothingIsDrawnOutsideTheClipOrForDegenerateAreas)
{
    const auto drawnPixels = [] (const juce::Path& path, juce::Rectangle<int> clip, int radius)
    {
        juce::Image image (juce::Image::ARGB, 200, 200, true);
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        renderDropShadow (g, path, juce::Colours::black, radius, { 0, 0 });
        int drawn = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                drawn += pixel (image, x, y).getAlpha() != 0;
        return drawn;
    };
    juce::Path square;
    square.addRectangle (150.0f, 150.0f, 20.0f, 20.0f);

    EXPECT_GT (drawnPixels (square, { 0, 0, 200, 200 }, 4), 0);
    EXPECT_EQ (drawnPixels ({}, { 0, 0, 200, 200 }, 4), 0);
    // Wholly outside the clip plus the blur margin.
    EXPECT_EQ (drawnPixels (square, { 0, 0, 100, 100 }, 4), 0);
}

TEST (DropShadow, RadiusOneBlursWithTwoButGrowsTheAreaByTwoOnly)
{
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    juce::Path square;
    square.addRectangle (40.0f, 40.0f, 20.0f, 20.0f);
    renderDropShadow (g, square, juce::Colours::black, 1, { 0, 0 });

    // A radius-2 blur reaches two pixels out with weight 1 of 9 (and 3 of 9 one pixel out), within the rounding of
    // the tables and of compositing ...
    EXPECT_NEAR (pixel (image, 38, 50).getAlpha(), 255 / 9, 1);
    EXPECT_NEAR (pixel (image, 39, 50).getAlpha(), 255 * 3 / 9, 1);
    // ... and the area, grown by radius + 1 = 2, ends there.
    EXPECT_EQ (pixel (image, 37, 50).getAlpha(), 0);
    EXPECT_EQ (pixel (image, 50, 37).getAlpha(), 0);
}
