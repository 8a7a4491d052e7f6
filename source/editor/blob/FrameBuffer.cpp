/*
 * Wraps one framebuffer object. Attaching and checking act on whatever is bound to GL_FRAMEBUFFER,
 * not on this object's name, so the order is bind, attach, check, unbind.
 */
#include "editor/blob/FrameBuffer.h"

#include "editor/blob/RenderBuffer.h"
#include "editor/blob/Texture.h"

#include <glad/gl.h>

namespace Plugin
{
FrameBuffer::FrameBuffer() : RenderingResource (ResourceKind::frameBuffer)
{
    glGenFramebuffers (1, &name);
}

FrameBuffer::~FrameBuffer()
{
    glDeleteFramebuffers (1, &name);
}

void FrameBuffer::bind() const noexcept
{
    glBindFramebuffer (GL_FRAMEBUFFER, name);
}

void FrameBuffer::unbind() const noexcept
{
    // Name 0 is the context's default framebuffer, which need not be the one bound before.
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
}

void FrameBuffer::attachTexture (const Texture& texture, std::uint32_t colorAttachment) const noexcept
{
    // The final 0 is the mip level that is drawn into.
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + colorAttachment, texture.getTarget(),
                            texture.getName(), 0);
}

void FrameBuffer::attachRenderBuffer (const RenderBuffer& renderBuffer, AttachmentType type) const noexcept
{
    glFramebufferRenderbuffer (GL_FRAMEBUFFER, toGL (type), GL_RENDERBUFFER, renderBuffer.getName());
}

std::uint32_t FrameBuffer::checkForCompleteStatus() const noexcept
{
    return glCheckFramebufferStatus (GL_FRAMEBUFFER);
}
} // namespace Plugin
