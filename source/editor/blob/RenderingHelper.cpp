/*
 * Changes state of the current context, which stays in force for later draws until changed again.
 */
#include "editor/blob/RenderingHelper.h"

#include <glad/gl.h>

namespace Plugin
{
void RenderingHelper::setViewport (int x, int y, int width, int height) noexcept
{
    glViewport (x, y, width, height);
}

void RenderingHelper::enableDefaultAlphaBlending() noexcept
{
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void RenderingHelper::disableAlphaBlending() noexcept
{
    glDisable (GL_BLEND);
}

void RenderingHelper::clear (float red, float green, float blue, float alpha, bool color, bool depth,
                             bool stencil) noexcept
{
    glClearColor (red, green, blue, alpha);
    // The flags combine into one mask for a single clear; with none set the mask is 0 and no
    // buffer is touched.
    glClear ((color ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u)
             | (stencil ? GL_STENCIL_BUFFER_BIT : 0u));
}
} // namespace Plugin
