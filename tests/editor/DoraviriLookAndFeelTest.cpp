#include "editor/lookandfeel/DoraviriLookAndFeel.h"

#include <gtest/gtest.h>

TEST (DoraviriLookAndFeel, ColourTableIsExact)
{
    DrawableHolder holder;
    DoraviriLookAndFeel lookAndFeel (&holder);
    // Alphas as juce::Colour::withAlpha rounds them: 0.3 is 0x4c, 0.4 0x66, 0.5 0x80, 0.65 0xa6.
    const std::pair<int, juce::uint32> table[] = {
        { 0x1000281, 0xff857a71 }, { 0x1000b00, 0xfffffaf9 }, { 0x1000c00, 0x33000000 }, { 0x1000a00, 0xff857a71 },
        { 0x1000e00, 0xff857a71 }, { 0x1000700, 0x00000000 }, { 0x1000600, 0xff857a71 }, { 0x1000900, 0xffffffff },
        { 0x1000800, 0xffef6e6e }, { 0x1001200, 0xffd3d3d3 }, { 0x1001300, 0xffef6e6e }, { 0x1001311, 0xffef6e6e },
        { 0x1001312, 0x4c857a71 }, { 0x1000100, 0x80d3d3d3 }, { 0x1000103, 0xff000000 }, { 0x1000102, 0xff000000 },
        { 0x1006502, 0xffef6e6e }, { 0x1006503, 0xfff0f0f0 }, { 0x1006501, 0xffffffff }, { 0x1004011, 0x00000000 },
        { 0x1004012, 0x00000000 }, { 0x1002800, 0x00000000 }, { 0x1000300, 0x00000000 }, { 0x1000400, 0x66857a71 },
        { 0x1000401, 0x00000000 }, { 0x1000201, 0xff857a71 }, { 0x1000202, 0xff857a71 }, { 0x1000204, 0xa6857a71 },
        { 0x1000af0, 0xfffffaf9 }, { 0x1000af1, 0x33000000 }, { 0x1001c10, 0x33000000 }, { 0x1001c00, 0xff857a71 },
        { 0x1001b00, 0xfffffaf9 },
    };
    for (const auto& [id, argb] : table)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), argb) << std::hex << id;
}
