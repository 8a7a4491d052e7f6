/*
 * Allocates the depth and stencil storage once, at a size fixed for the object's life.
 */
#include "editor/blob/RenderBuffer.h"

#include <glad/gl.h>

namespace Plugin
{
RenderBuffer::RenderBuffer (std::uint32_t w, std::uint32_t h)
    : RenderingResource (ResourceKind::renderBuffer), width (w), height (h)
{
    glGenRenderbuffers (1, &name);
    // Storage goes to the bound renderbuffer, and a generated name only becomes an object when
    // first bound.
    bind();
    glRenderbufferStorage (GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, (GLsizei)width, (GLsizei)height);
    unbind();
}

RenderBuffer::~RenderBuffer()
{
    glDeleteRenderbuffers (1, &name);
}

void RenderBuffer::bind() const noexcept
{
    glBindRenderbuffer (GL_RENDERBUFFER, name);
}

void RenderBuffer::unbind() const noexcept
{
    glBindRenderbuffer (GL_RENDERBUFFER, 0);
}
} // namespace Plugin
