#pragma once

namespace Plugin
{
// OpenGL state the renderer switches between passes.
struct RenderingHelper
{
    static void setViewport (int x, int y, int width, int height) noexcept;
    // GL_BLEND with source alpha, one minus source alpha.
    static void enableDefaultAlphaBlending() noexcept;
    static void disableAlphaBlending() noexcept;
    // Sets the clear colour and clears the flagged buffers.
    static void clear (float red, float green, float blue, float alpha, bool color, bool depth, bool stencil) noexcept;
};
} // namespace Plugin
